#pragma once
// The base of every window class: a skin file loaded into a top-level window, controls found by
// name once after creation, notifications of those controls, private messages and timers.
//
// A window class says its class name and skin file, finds its controls in initWindow(), and
// overrides notify() and handleMessage() as it needs. Posting messages and setting the
// window's timers are safe from any thread (MessageTarget); they are delivered on the UI thread
// in the order they were posted. Everything else is for the UI thread.
//
// Life: construct, create() (which loads the skin and runs initWindow(); nothing is shown yet),
// then show() or showModal(), and close() at the end, which hides the window, ends a modal run
// with its result, stops the timers and calls onFinalMessage(). The object must not be destroyed
// from inside its own handlers; whoever owns it drops it afterwards.

#include <QIcon>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>
#include <memory>
#include <string>
#include <string_view>

#include "common/message_target.h"
#include "ui/message_pump.h"
#include "ui/notification.h"
#include "ui/paint_manager.h"
#include "ui/ui_status.h"

class QEventLoop;

namespace kestrova::ui {

class ResourceManager;

enum class WindowStyle {
    Main,        // a top-level window with its own entry in the task bar
    Dialog,      // a pop-up of its parent (the modal dialogs)
    Tool,        // a tool window of its parent: no task-bar entry
    TopmostTool, // above all windows and never takes the focus (the DPI popup)
};

// The primary screen's area without panels and docks.
QRect primaryWorkArea();

class WindowImplBase : public MessageTarget {
public:
    explicit WindowImplBase(ResourceManager& resources);
    ~WindowImplBase() override;
    WindowImplBase(const WindowImplBase&) = delete;
    WindowImplBase& operator=(const WindowImplBase&) = delete;

    virtual std::string_view windowClassName() const = 0;
    // Relative to the skin folder.
    virtual QString skinFile() const = 0;

    // Loads the skin and builds the window as a child of parent (null: none). A missing or broken
    // skin gives the failure with a message for the user, and no window.
    UiStatus create(WindowImplBase* parent, WindowStyle style);
    bool isCreated() const { return !host_.isNull(); }

    PaintManager& paintManager() { return manager_; }
    ResourceManager& resources() const { return resources_; }
    // The window itself (null before create): the parent for Qt's own dialogs.
    QWidget* widget() const { return host_.data(); }

    void show();
    void hide();
    void minimize();
    // Leaves the minimised state, if the window is in it.
    void restore();
    // Above the other windows, with the keyboard focus.
    void raise();
    // Shown, restored when minimised, and raised.
    void bringToFront();
    bool isVisible() const;
    bool isMinimized() const;
    bool isMaximized() const;
    // Maximises the window, or gives it back its size from before.
    void toggleMaximized();

    // Centred on the parent window when it is shown, else on the screen.
    void centerWindow();
    // The client area in screen coordinates.
    QRect windowRect() const;
    void setWindowRect(const QRect& rect);
    void move(QPoint topLeft);
    void setTitle(const QString& title);
    void setIcon(const QIcon& icon);

    // The keyboard focus on the first field the user types into, else on the default button
    // (skin property "default"); showModal() does it once the dialog is shown.
    void focusFirstField();

    // Shows the window modal to its parent (to the whole program without one) and returns the
    // result given to close(). Enter presses the default button, Escape cancels. Returns at once when the window was already closed, and 0
    // when it was never created.
    int showModal();
    void close(int result = 0);
    bool isClosed() const { return closed_; }

    // MessageTarget; any thread.
    void post(Message message) override;
    void setTimer(TimerId id, unsigned milliseconds) override;
    void killTimer(TimerId id) override;
    // Runs task on the UI thread, after everything posted before it; any thread.
    void postTask(std::function<void()> task);
    // Whether the window has been painted since it was created.
    bool isPainted() const { return painted_; }
    // Calls then once the window has been painted for the first time, or when it goes without
    // ever being painted; at once when it has been. UI thread.
    void afterFirstPaint(std::function<void()> then);

protected:
    // Runs once inside create(), after the skin's controls exist: find them here.
    virtual void initWindow() {}
    virtual void notify(const Notification& notification);
    // A posted message, on the UI thread; none after close().
    virtual void handleMessage(const Message& message);
    // A window timer (setTimer) fired; it keeps running until killed.
    virtual void onTimer(TimerId id);
    // The window manager's close (or Escape in a dialog): true closes with result 0.
    virtual bool onCloseRequest();
    // After close().
    virtual void onFinalMessage() {}
    // The window was maximised, minimised or given its normal size back.
    virtual void onWindowStateChange() {}

private:
    class Host;
    void firstPainted();
    friend class Host;

    void requestClose();

    ResourceManager& resources_;
    PaintManager manager_;
    MessagePump pump_;
    QPointer<QWidget> host_;
    WindowStyle style_ = WindowStyle::Main;
    QEventLoop* modalLoop_ = nullptr;
    int result_ = 0;
    bool closed_ = false;
    bool painted_ = false;
    std::vector<std::function<void()>> afterFirstPaint_;
};

} // namespace kestrova::ui
