#pragma once
// The window in front on an X11 desktop, from the window manager's _NET_ACTIVE_WINDOW on the
// root window: PropertyNotify wakes us when it changes, and when the title of the active
// window changes. Its application is WM_CLASS (class and instance) and, through _NET_WM_PID,
// the file name of its program. A connection of its own (xcb), separate from the toolkit's.

#include <xcb/xcb.h>

#include <memory>
#include <optional>
#include <string>

#include "common/focus_source.h"

namespace kestrova {

class X11FocusSource final : public FocusSource {
public:
    // Nothing, with why in error, when there is no X display or its window manager does not
    // keep _NET_ACTIVE_WINDOW. display empty: $DISPLAY.
    static std::unique_ptr<X11FocusSource> connect(const std::string& display, std::string& error);

    std::string name() const override { return "X11"; }
    int eventDescriptor() const override;
    bool dispatch() override;
    void setObserver(std::function<void(const FocusedWindow&)> observer) override { observer_ = std::move(observer); }
    std::optional<FocusedWindow> current() const override { return current_; }
    std::vector<FocusedWindow> openWindows() const override;

    ~X11FocusSource() override;
    X11FocusSource(const X11FocusSource&) = delete;
    X11FocusSource& operator=(const X11FocusSource&) = delete;

private:
    struct Atoms {
        xcb_atom_t activeWindow, clientList, wmPid, wmName, utf8String, supported;
    };
    X11FocusSource(xcb_connection_t* connection, xcb_window_t root, Atoms atoms);

    // Reads the active window again; tells the observer when what it shows changed.
    void readActiveWindow();
    FocusedWindow describe(xcb_window_t window) const;
    std::string property(xcb_window_t window, xcb_atom_t atom, xcb_atom_t type, std::uint32_t maxBytes) const;

    struct Disconnect {
        void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
    };
    std::unique_ptr<xcb_connection_t, Disconnect> connection_;
    xcb_window_t root_;
    Atoms atoms_;
    xcb_window_t active_ = XCB_WINDOW_NONE;
    std::optional<FocusedWindow> current_;
    std::function<void(const FocusedWindow&)> observer_;
};

} // namespace kestrova
