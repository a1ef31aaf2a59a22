// A Wayland window with the app id given as the first argument, for the focus tests: it says
// "exposed" once the compositor shows it, and runs until it is ended.
#include <QGuiApplication>
#include <QRasterWindow>

#include <cstdio>

namespace {

class Window final : public QRasterWindow {
protected:
    void exposeEvent(QExposeEvent* event) override
    {
        QRasterWindow::exposeEvent(event);
        if (isExposed() && !told_) {
            told_ = true;
            std::puts("exposed");
            std::fflush(stdout);
        }
    }

private:
    bool told_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs("usage: wayland_window APP_ID\n", stderr);
        return 2;
    }
    QGuiApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QString::fromLocal8Bit(argv[1]));
    Window window;
    window.setTitle(QString::fromLocal8Bit(argv[1]) + QStringLiteral(" window"));
    window.resize(200, 100);
    window.show();
    return QGuiApplication::exec();
}
