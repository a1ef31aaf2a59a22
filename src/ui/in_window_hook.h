#pragma once
// The input hook inside the program's own windows: key and mouse-button events that reach a
// watched window are turned into the Windows virtual-key codes and mouse buttons of a HookEvent,
// and handed to the installed callback. It needs no access to other
// programs' input, so it works on every window system, Wayland included; the global hook module
// replaces it where one is loaded.
//
// Use: make one per window that captures keys (or one for the program), call watch(window),
// then drive it through the HookLibrary operations like the module. While the keyboard part is
// installed and enabled, key events are consumed, so a captured Enter, Esc or Tab does not also
// press a button or move the focus. Mouse events are reported and still reach the window.
// UI thread only; the callback runs on the UI thread, inside the event's delivery.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "macros/hook_library.h"
#include "macros/keyboard_layout.h"

class QKeyEvent;
class QMouseEvent;

namespace kestrova::ui {

// The virtual key of a key event: by its physical key where the window system tells it (X11,
// Wayland: native scan code = evdev code + 8) and the layout knows the key, else by Qt's key.
// 0 when the key has no virtual key.
VirtualKey virtualKeyOf(const QKeyEvent& event, const KeyboardLayout& layout);
enum class NativeScanCodes { Evdev, Unknown };
VirtualKey virtualKeyOf(const QKeyEvent& event, const KeyboardLayout& layout, NativeScanCodes native);

class InWindowHook final : public QObject, public HookLibrary {
public:
    // layout must outlive the hook.
    explicit InWindowHook(const KeyboardLayout& layout);
    ~InWindowHook() override;

    // Events of window and of every widget in it are captured; null captures none.
    void watch(QWidget* window);

    void installMouseHook() override {}
    void removeMouseHook() override;
    void enableMouseHook(bool enable) override { mouseEnabled_ = enable; }
    void installHook(HookEventCallback post) override;
    void removeHook() override;
    void enableHook(bool enable) override { keysEnabled_ = enable; }
    void mouseWheelEnable(bool) override {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool inWatchedWindow(QObject* object) const;
    bool onKey(const QKeyEvent& event, bool up);
    void onMouseButton(const QMouseEvent& event, bool up);

    const KeyboardLayout& layout_;
    QPointer<QWidget> window_;
    HookEventCallback post_;
    bool keysEnabled_ = false;
    bool mouseEnabled_ = false;
    bool filtering_ = false;
    const QEvent* lastMouseEvent_ = nullptr;
    quint64 lastMouseTime_ = 0;
};

} // namespace kestrova::ui
