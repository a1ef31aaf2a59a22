// Skins: any bytes are checked, and every form that passes the check is built by Qt's Designer
// loader without a crash.

#include <QApplication>

#include <memory>

#include "fuzz_support.h"
#include "ui/skin_check.h"
#include "ui/skin_loader.h"

using namespace kestrova;

namespace {

// The loader builds widgets, which need an application; the fuzzer keeps one for its run.
std::unique_ptr<QApplication>& application()
{
    static std::unique_ptr<QApplication> app;
    return app;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application() = std::make_unique<QApplication>(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::Input input(data, size);
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (!ui::skinStructureProblem(bytes).isEmpty())
        return 0;
    fuzz::ScratchFile file("skin.xml", input);
    ui::SkinLoader loader(QString::fromStdString(file.folder().string()));
    loader.load(QStringLiteral("skin.xml"));
    return 0;
}
