#pragma once
// The window in front, as the desktop tells it: one adapter per desktop (X11, wlroots
// compositors), chosen at run time, each woken by the desktop's own events. Desktops whose
// compositor tells no other client (KWin, GNOME Shell) feed the program through its D-Bus method
// instead, from a script or an extension that runs inside the compositor.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kestrova {

struct FocusedWindow {
    // X11: the WM_CLASS class; Wayland: the app_id.
    std::string appId;
    // X11: the WM_CLASS instance, which often differs from the class; empty elsewhere.
    std::string instance;
    // The file name of the window's program, where the desktop tells its process.
    std::string executable;
    std::string title;

    bool operator==(const FocusedWindow&) const = default;
};

class FocusSource {
public:
    virtual ~FocusSource() = default;

    // The source's name as the window shows it ("X11", "wlroots").
    virtual std::string name() const = 0;
    // A descriptor that becomes readable when the desktop has news; dispatch() then reads it.
    virtual int eventDescriptor() const = 0;
    // Reads what the desktop sent without blocking; each change of the window in front is
    // handed to the observer given to setObserver. False when the connection is lost.
    virtual bool dispatch() = 0;
    virtual void setObserver(std::function<void(const FocusedWindow&)> observer) = 0;
    // The window in front now, when known.
    virtual std::optional<FocusedWindow> current() const = 0;
    // The windows open now, for a rule picked from them; empty where the desktop lists none.
    virtual std::vector<FocusedWindow> openWindows() const = 0;

protected:
    FocusSource() = default;
    FocusSource(const FocusSource&) = default;
    FocusSource& operator=(const FocusSource&) = default;
};

} // namespace kestrova
