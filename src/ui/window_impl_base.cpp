#include "ui/window_impl_base.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScreen>
#include <QVBoxLayout>

#include <optional>
#include <utility>

#include "common/messages.h"
#include "ui/resource_manager.h"
#include "ui/skin_properties.h"
#include "ui/taskbar_exclusion.h"
#include "ui/window_edges.h"

namespace kestrova::ui {

namespace {

Qt::WindowFlags flagsFor(WindowStyle style, bool frameless)
{
    Qt::WindowFlags flags;
    switch (style) {
    case WindowStyle::Main: flags = Qt::Window; break;
    case WindowStyle::Dialog: flags = Qt::Dialog; break;
    case WindowStyle::Tool: flags = Qt::Tool; break;
    case WindowStyle::TopmostTool:
        flags = Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;
        break;
    }
    if (frameless)
        flags |= Qt::FramelessWindowHint;
    return flags;
}

bool usable(const QWidget* widget) { return widget->isVisible() && widget->isEnabled(); }

QAbstractButton* defaultButtonOf(const QWidget* window)
{
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->property(skin_property::kDefaultButton).toBool() && usable(button))
            return button;
    return nullptr;
}

// The first field the user types into or chooses from, in the order Tab walks.
QWidget* firstFieldOf(QWidget* window)
{
    for (QWidget* widget = window->nextInFocusChain(); widget && widget != window; widget = widget->nextInFocusChain()) {
        if (!usable(widget) || !(widget->focusPolicy() & Qt::TabFocus) || !window->isAncestorOf(widget))
            continue;
        if (const auto* line = qobject_cast<QLineEdit*>(widget); line && !line->isReadOnly())
            return widget;
        if (qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QPlainTextEdit*>(widget) || qobject_cast<QAbstractItemView*>(widget))
            return widget;
    }
    return nullptr;
}

} // namespace

class WindowImplBase::Host : public QWidget {
public:
    Host(WindowImplBase& window, QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags), window_(window) {}

    // After the skin is in: the strips go above it.
    void addEdges() { edges_.emplace(*this); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QWidget::paintEvent(event);
        window_.firstPainted();
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (edges_)
            edges_->update();
    }

    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() != QEvent::WindowStateChange)
            return;
        if (edges_)
            edges_->update();
        window_.onWindowStateChange();
    }

    void closeEvent(QCloseEvent* event) override
    {
        if (window_.closed_) {
            event->accept();
            return;
        }
        event->ignore();
        window_.requestClose();
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        const bool dialog = window_.style_ != WindowStyle::Main;
        if (event->key() == Qt::Key_Escape && dialog) {
            event->accept();
            window_.requestClose();
            return;
        }
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && dialog) {
            if (QAbstractButton* button = defaultButtonOf(this)) {
                event->accept();
                button->click();
                return;
            }
        }
        QWidget::keyPressEvent(event);
    }

private:
    WindowImplBase& window_;
    std::optional<WindowEdges> edges_;
};

QRect primaryWorkArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

WindowImplBase::WindowImplBase(ResourceManager& resources)
    : resources_(resources),
      manager_(resources),
      pump_({[this](const Message& message) { handleMessage(message); }, [this](TimerId id) { onTimer(id); }})
{
}

WindowImplBase::~WindowImplBase()
{
    // Nothing queued for the window runs once its parts begin to go.
    pump_.stop();
    firstPainted();
    manager_.detach();
    // A parent window may have taken ours down with it already.
    std::unique_ptr<QWidget> host(host_.data());
    host.reset();
}

UiStatus WindowImplBase::create(WindowImplBase* parent, WindowStyle style)
{
    const QString className = QString::fromUtf8(windowClassName().data(), static_cast<qsizetype>(windowClassName().size()));
    if (host_)
        return UiStatus::failure(QStringLiteral("Window %1 is already created").arg(className));
    LoadedSkin skin = resources_.skins().load(skinFile());
    if (!skin.root)
        return skin.status;

    style_ = style;
    QWidget* root = skin.root.get();
    const bool frameless = root->property(skin_property::kFrameless).toBool();
    const bool resizable = root->property(skin_property::kResizable).toBool();
    auto host = std::make_unique<Host>(*this, parent ? parent->widget() : nullptr, flagsFor(style, frameless));
    host->setObjectName(className);
    if (style == WindowStyle::TopmostTool) {
        host->setAttribute(Qt::WA_ShowWithoutActivating);
        keepOutOfTaskbar(*host);
    }
    host->setWindowTitle(root->windowTitle());
    if (!root->windowIcon().isNull())
        host->setWindowIcon(root->windowIcon());
    const QSize size = root->size();

    auto layout = std::make_unique<QVBoxLayout>();
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QVBoxLayout* hostLayout = layout.get();
    host->setLayout(layout.release());
    hostLayout->addWidget(skin.root.release());
    host->resize(size);
    // The title bar's double-click looks for this on the window, the window's class for its
    // first size.
    host->setProperty(skin_property::kResizable, resizable);
    host->setProperty(skin_property::kWideSize, root->property(skin_property::kWideSize));
    if (frameless && resizable)
        host->addEdges();
    host_ = host.release();

    manager_.attach(root, [this](const Notification& notification) { notify(notification); });
    initWindow();
    return {};
}

void WindowImplBase::show()
{
    if (host_)
        host_->show();
}

void WindowImplBase::hide()
{
    if (host_)
        host_->hide();
}

void WindowImplBase::minimize()
{
    if (host_)
        host_->showMinimized();
}

void WindowImplBase::restore()
{
    if (host_ && host_->isMinimized())
        host_->setWindowState(host_->windowState() & ~Qt::WindowMinimized);
}

void WindowImplBase::raise()
{
    if (!host_)
        return;
    host_->raise();
    host_->activateWindow();
}

void WindowImplBase::bringToFront()
{
    if (!host_)
        return;
    host_->show();
    restore();
    raise();
}

bool WindowImplBase::isVisible() const { return host_ && host_->isVisible(); }

bool WindowImplBase::isMinimized() const { return host_ && host_->isMinimized(); }

bool WindowImplBase::isMaximized() const { return host_ && host_->isMaximized(); }

void WindowImplBase::toggleMaximized()
{
    if (host_)
        ui::toggleMaximized(*host_);
}

void WindowImplBase::centerWindow()
{
    if (!host_)
        return;
    QRect area;
    if (const QWidget* parent = host_->parentWidget(); parent && parent->isVisible()) {
        area = parent->window()->frameGeometry();
    } else {
        const QScreen* screen = host_->screen() ? host_->screen() : QGuiApplication::primaryScreen();
        area = screen ? screen->availableGeometry() : QRect();
    }
    const QSize size = host_->frameGeometry().size();
    host_->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

QRect WindowImplBase::windowRect() const { return host_ ? host_->geometry() : QRect(); }

void WindowImplBase::setWindowRect(const QRect& rect)
{
    if (host_)
        host_->setGeometry(rect);
}

void WindowImplBase::move(QPoint topLeft)
{
    if (host_)
        host_->move(topLeft);
}

void WindowImplBase::setTitle(const QString& title)
{
    if (host_)
        host_->setWindowTitle(title);
}

void WindowImplBase::setIcon(const QIcon& icon)
{
    if (host_)
        host_->setWindowIcon(icon);
}

int WindowImplBase::showModal()
{
    if (!host_)
        return 0;
    if (closed_)
        return result_;
    // Qt takes a new modality only when the window is shown again.
    host_->hide();
    host_->setWindowModality(host_->parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    QEventLoop loop;
    modalLoop_ = &loop;
    host_->show();
    raise();
    focusFirstField();
    if (!closed_)
        loop.exec(QEventLoop::DialogExec);
    modalLoop_ = nullptr;
    if (host_)
        host_->setWindowModality(Qt::NonModal);
    return result_;
}

void WindowImplBase::focusFirstField()
{
    if (!host_)
        return;
    if (QWidget* field = firstFieldOf(host_))
        field->setFocus(Qt::ActiveWindowFocusReason);
    else if (QAbstractButton* button = defaultButtonOf(host_))
        button->setFocus(Qt::ActiveWindowFocusReason);
}

void WindowImplBase::close(int result)
{
    if (closed_)
        return;
    closed_ = true;
    result_ = result;
    pump_.stop();
    manager_.detach();
    if (host_)
        host_->hide();
    if (modalLoop_)
        modalLoop_->exit(result);
    onFinalMessage();
}

void WindowImplBase::requestClose()
{
    if (onCloseRequest())
        close(0);
}

void WindowImplBase::post(Message message) { pump_.post(std::move(message)); }

void WindowImplBase::postTask(std::function<void()> task) { pump_.postTask(std::move(task)); }

void WindowImplBase::afterFirstPaint(std::function<void()> then)
{
    if (painted_)
        then();
    else
        afterFirstPaint_.push_back(std::move(then));
}

void WindowImplBase::firstPainted()
{
    painted_ = true;
    for (const std::function<void()>& then : std::exchange(afterFirstPaint_, {}))
        then();
}

void WindowImplBase::setTimer(TimerId id, unsigned milliseconds) { pump_.setTimer(id, milliseconds); }

void WindowImplBase::killTimer(TimerId id) { pump_.killTimer(id); }

void WindowImplBase::notify(const Notification&) {}

void WindowImplBase::handleMessage(const Message&) {}

void WindowImplBase::onTimer(TimerId) {}

bool WindowImplBase::onCloseRequest() { return true; }

} // namespace kestrova::ui
