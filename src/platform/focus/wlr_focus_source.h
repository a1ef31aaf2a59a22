#pragma once
// The window in front on a wlroots compositor (Sway, Hyprland, labwc, Wayfire, niri), from its
// list of toplevel windows (zwlr_foreign_toplevel_manager_v1): the window whose state holds
// "activated" after its "done" is in front. A Wayland connection of its own, separate from the
// toolkit's. The protocol tells no process, so the program's file name stays unknown.

#include <list>
#include <memory>
#include <optional>
#include <string>

#include "common/focus_source.h"

struct wl_display;
struct wl_registry;
struct zwlr_foreign_toplevel_manager_v1;
struct zwlr_foreign_toplevel_handle_v1;

namespace kestrova {

class WlrFocusSource final : public FocusSource {
public:
    // Nothing, with why in error, without a Wayland display or when its compositor does not list
    // toplevel windows (GNOME and KDE do not). display empty: $WAYLAND_DISPLAY.
    static std::unique_ptr<WlrFocusSource> connect(const std::string& display, std::string& error);

    std::string name() const override { return "wlroots"; }
    int eventDescriptor() const override;
    bool dispatch() override;
    void setObserver(std::function<void(const FocusedWindow&)> observer) override { observer_ = std::move(observer); }
    std::optional<FocusedWindow> current() const override { return current_; }
    std::vector<FocusedWindow> openWindows() const override;

    ~WlrFocusSource() override;
    WlrFocusSource(const WlrFocusSource&) = delete;
    WlrFocusSource& operator=(const WlrFocusSource&) = delete;

    // What the protocol's callbacks reach; not for use outside this adapter.
    struct Toplevel {
        WlrFocusSource* source;
        zwlr_foreign_toplevel_handle_v1* handle;
        std::string appId, title;
        bool activated = false;
    };
    void toplevelAnnounced(zwlr_foreign_toplevel_handle_v1* handle);
    void toplevelDone(Toplevel& toplevel);
    void toplevelClosed(Toplevel& toplevel);
    void managerFinished();
    void globalAnnounced(wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version);

private:
    explicit WlrFocusSource(wl_display* display);
    void reportIfChanged();

    struct Disconnect {
        void operator()(wl_display* d) const;
    };
    std::unique_ptr<wl_display, Disconnect> display_;
    wl_registry* registry_ = nullptr;
    zwlr_foreign_toplevel_manager_v1* manager_ = nullptr;
    std::list<Toplevel> toplevels_;
    const Toplevel* active_ = nullptr;
    std::optional<FocusedWindow> current_;
    std::function<void(const FocusedWindow&)> observer_;
};

} // namespace kestrova
