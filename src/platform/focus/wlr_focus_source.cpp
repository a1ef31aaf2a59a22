#include "platform/focus/wlr_focus_source.h"

#include <poll.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

namespace kestrova {

namespace {

// A compositor that announces this many windows is not believed for more.
constexpr std::size_t kMaxToplevels = 1024;
constexpr std::uint32_t kManagerVersion = 3;

using Toplevel = WlrFocusSource::Toplevel;

Toplevel& toplevelOf(void* data) { return *static_cast<Toplevel*>(data); }

void onTitle(void* data, zwlr_foreign_toplevel_handle_v1*, const char* title) { toplevelOf(data).title = title; }
void onAppId(void* data, zwlr_foreign_toplevel_handle_v1*, const char* appId) { toplevelOf(data).appId = appId; }
void onOutputEnter(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
void onOutputLeave(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
void onState(void* data, zwlr_foreign_toplevel_handle_v1*, wl_array* states)
{
    bool activated = false;
    const auto* state = static_cast<const std::uint32_t*>(states->data);
    for (std::size_t i = 0; i < states->size / sizeof(std::uint32_t); ++i)
        activated = activated || state[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED;
    toplevelOf(data).activated = activated;
}
void onDone(void* data, zwlr_foreign_toplevel_handle_v1*) { toplevelOf(data).source->toplevelDone(toplevelOf(data)); }
void onClosed(void* data, zwlr_foreign_toplevel_handle_v1*) { toplevelOf(data).source->toplevelClosed(toplevelOf(data)); }
void onParent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}

constexpr zwlr_foreign_toplevel_handle_v1_listener kToplevelListener{onTitle, onAppId, onOutputEnter, onOutputLeave,
                                                                     onState, onDone,  onClosed,      onParent};

void onToplevel(void* data, zwlr_foreign_toplevel_manager_v1*, zwlr_foreign_toplevel_handle_v1* handle)
{
    static_cast<WlrFocusSource*>(data)->toplevelAnnounced(handle);
}
void onFinished(void* data, zwlr_foreign_toplevel_manager_v1*) { static_cast<WlrFocusSource*>(data)->managerFinished(); }

constexpr zwlr_foreign_toplevel_manager_v1_listener kManagerListener{onToplevel, onFinished};

void onGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version)
{
    static_cast<WlrFocusSource*>(data)->globalAnnounced(registry, name, interface, version);
}
void onGlobalRemove(void*, wl_registry*, std::uint32_t) {}

constexpr wl_registry_listener kRegistryListener{onGlobal, onGlobalRemove};

FocusedWindow describe(const Toplevel& t) { return {t.appId, "", "", t.title}; }

} // namespace

void WlrFocusSource::Disconnect::operator()(wl_display* d) const { wl_display_disconnect(d); }

std::unique_ptr<WlrFocusSource> WlrFocusSource::connect(const std::string& display, std::string& error)
{
    if (display.empty() && !std::getenv("WAYLAND_DISPLAY")) {
        error = "no Wayland display";
        return nullptr;
    }
    wl_display* d = wl_display_connect(display.empty() ? nullptr : display.c_str());
    if (!d) {
        error = "cannot connect to the Wayland display";
        return nullptr;
    }
    std::unique_ptr<WlrFocusSource> source(new WlrFocusSource(d));
    source->registry_ = wl_display_get_registry(d);
    wl_registry_add_listener(source->registry_, &kRegistryListener, source.get());
    // The globals, then the windows open now with their states.
    if (wl_display_roundtrip(d) < 0 || (source->manager_ && wl_display_roundtrip(d) < 0)) {
        error = "the Wayland connection failed";
        return nullptr;
    }
    if (!source->manager_) {
        error = "the compositor does not list its windows (zwlr_foreign_toplevel_manager_v1)";
        return nullptr;
    }
    source->reportIfChanged();
    return source;
}

WlrFocusSource::WlrFocusSource(wl_display* display) : display_(display) {}

WlrFocusSource::~WlrFocusSource()
{
    for (Toplevel& t : toplevels_)
        zwlr_foreign_toplevel_handle_v1_destroy(t.handle);
    if (manager_)
        zwlr_foreign_toplevel_manager_v1_destroy(manager_);
    if (registry_)
        wl_registry_destroy(registry_);
}

void WlrFocusSource::globalAnnounced(wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version)
{
    if (manager_ || std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) != 0)
        return;
    manager_ = static_cast<zwlr_foreign_toplevel_manager_v1*>(wl_registry_bind(
        registry, name, &zwlr_foreign_toplevel_manager_v1_interface, std::min(version, kManagerVersion)));
    zwlr_foreign_toplevel_manager_v1_add_listener(manager_, &kManagerListener, this);
}

void WlrFocusSource::toplevelAnnounced(zwlr_foreign_toplevel_handle_v1* handle)
{
    if (toplevels_.size() >= kMaxToplevels) {
        zwlr_foreign_toplevel_handle_v1_destroy(handle);
        return;
    }
    Toplevel& t = toplevels_.emplace_back(Toplevel{this, handle, {}, {}, false});
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &kToplevelListener, &t);
}

void WlrFocusSource::toplevelDone(Toplevel& toplevel)
{
    if (toplevel.activated)
        active_ = &toplevel;
    else if (active_ == &toplevel)
        active_ = nullptr;
}

void WlrFocusSource::toplevelClosed(Toplevel& toplevel)
{
    if (active_ == &toplevel)
        active_ = nullptr;
    zwlr_foreign_toplevel_handle_v1_destroy(toplevel.handle);
    toplevels_.remove_if([&](const Toplevel& t) { return &t == &toplevel; });
}

// Told once per batch of events: a focus that moves from one window to another comes as the
// old one's deactivation and the new one's activation, and the moment between the two (no
// window in front) is no change of the user's.
void WlrFocusSource::reportIfChanged()
{
    // No window activated is the desktop itself in front.
    FocusedWindow now = active_ ? describe(*active_) : FocusedWindow{};
    if (current_ == now)
        return;
    current_ = std::move(now);
    if (observer_)
        observer_(*current_);
}

void WlrFocusSource::managerFinished()
{
    zwlr_foreign_toplevel_manager_v1_destroy(manager_);
    manager_ = nullptr;
}

int WlrFocusSource::eventDescriptor() const { return wl_display_get_fd(display_.get()); }

bool WlrFocusSource::dispatch()
{
    wl_display* d = display_.get();
    while (wl_display_prepare_read(d) != 0) {
        if (wl_display_dispatch_pending(d) < 0)
            return false;
    }
    wl_display_flush(d);
    // Read only what is there: a wake-up without data must not block the caller.
    pollfd fd{wl_display_get_fd(d), POLLIN, 0};
    if (::poll(&fd, 1, 0) > 0) {
        if (wl_display_read_events(d) < 0)
            return false;
    } else {
        wl_display_cancel_read(d);
    }
    const bool ok = wl_display_dispatch_pending(d) >= 0 && manager_ != nullptr;
    reportIfChanged();
    return ok;
}

std::vector<FocusedWindow> WlrFocusSource::openWindows() const
{
    std::vector<FocusedWindow> windows;
    for (const Toplevel& t : toplevels_) {
        FocusedWindow w = describe(t);
        if (!w.appId.empty() && std::find(windows.begin(), windows.end(), w) == windows.end())
            windows.push_back(std::move(w));
    }
    return windows;
}

} // namespace kestrova
