#include "modules/hook/input_hook.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <poll.h>
#include <pthread.h>
#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <cerrno>
#include <cstdlib>

#include "modules/hook/hook.h"
#include "modules/hook/hook_keys.h"
#include "platform/udev/wake_event.h"

namespace kestrova {

namespace {

template <class T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const
    {
        if (p)
            Free(p);
    }
};
void closeDisplay(Display* d) { XCloseDisplay(d); }

using DisplayHandle = std::unique_ptr<Display, Deleter<Display, closeDisplay>>;
using XcbHandle = std::unique_ptr<xcb_connection_t, Deleter<xcb_connection_t, xcb_disconnect>>;
using ContextHandle = std::unique_ptr<xkb_context, Deleter<xkb_context, xkb_context_unref>>;
using KeymapHandle = std::unique_ptr<xkb_keymap, Deleter<xkb_keymap, xkb_keymap_unref>>;

} // namespace

// One connection to the X server, for as long as the thread runs. Only the thread touches it
// once it started.
struct InputHook::Session {
    DisplayHandle display;
    XcbHandle xcb; // the keymap is read through xkbcommon's own X connection
    ContextHandle context;
    KeymapHandle keymap;
    std::int32_t keyboardDevice = -1;
    int inputOpcode = 0;
    int xkbEventBase = 0;
    xkb_layout_index_t group = 0;
    WakeEvent wake;
    std::atomic<bool> stop{false};

    static std::unique_ptr<Session> open();
    void loadKeymap();
};

std::unique_ptr<InputHook::Session> InputHook::Session::open()
{
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        return nullptr;
    auto s = std::make_unique<Session>();
    if (!s->wake.ok())
        return nullptr;
    s->display.reset(XOpenDisplay(name));
    if (!s->display)
        return nullptr;
    Display* d = s->display.get();
    int event = 0, error = 0;
    if (!XQueryExtension(d, "XInputExtension", &s->inputOpcode, &event, &error))
        return nullptr;
    // 2.2: raw events arrive even while another client holds a grab.
    int major = 2, minor = 2;
    if (XIQueryVersion(d, &major, &minor) != Success || major < 2)
        return nullptr;

    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XISetMask(bits, XI_RawButtonPress);
    XISetMask(bits, XI_RawButtonRelease);
    XISelectEvents(d, DefaultRootWindow(d), &mask, 1);

    int xkbOpcode = 0, xkbError = 0, xkbMajor = XkbMajorVersion, xkbMinor = XkbMinorVersion;
    if (XkbQueryExtension(d, &xkbOpcode, &s->xkbEventBase, &xkbError, &xkbMajor, &xkbMinor)) {
        XkbSelectEvents(d, XkbUseCoreKbd, XkbNewKeyboardNotifyMask | XkbMapNotifyMask,
                        XkbNewKeyboardNotifyMask | XkbMapNotifyMask);
        XkbSelectEventDetails(d, XkbUseCoreKbd, XkbStateNotify, XkbGroupStateMask, XkbGroupStateMask);
        XkbStateRec state{};
        if (XkbGetState(d, XkbUseCoreKbd, &state) == Success)
            s->group = state.group;
    } else {
        s->xkbEventBase = -1;
    }
    // The server has taken the selection before install returns: no event sent after it is missed.
    XSync(d, False);

    s->context.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    s->xcb.reset(xcb_connect(name, nullptr));
    if (s->xcb && xcb_connection_has_error(s->xcb.get()))
        s->xcb.reset();
    if (s->xcb && s->context
        && xkb_x11_setup_xkb_extension(s->xcb.get(), XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                       XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        s->keyboardDevice = xkb_x11_get_core_keyboard_device_id(s->xcb.get());
    s->loadKeymap();
    return s;
}

void InputHook::Session::loadKeymap()
{
    if (!xcb || !context || keyboardDevice < 0)
        return;
    if (xkb_keymap* fresh = xkb_x11_keymap_new_from_device(context.get(), xcb.get(), keyboardDevice,
                                                           XKB_KEYMAP_COMPILE_NO_FLAGS))
        keymap.reset(fresh);
}

InputHook::InputHook() = default;

InputHook::~InputHook() { remove(); }

bool InputHook::install(KestrovaHookPostFn postFn, void* context)
{
    std::lock_guard life(lifeMutex_);
    if (!session_) {
        session_ = Session::open();
        if (!session_)
            return false;
        thread_ = std::thread([this, s = session_.get()] { run(*s); });
        // Named from here, so that it has its name as soon as install returns.
        pthread_setname_np(thread_.native_handle(), "hook-x11");
    }
    std::lock_guard target(targetMutex_);
    post_ = postFn;
    context_ = context;
    return true;
}

void InputHook::remove()
{
    std::lock_guard life(lifeMutex_);
    if (session_) {
        session_->stop = true;
        session_->wake.signal();
        thread_.join();
        session_.reset();
    }
    std::lock_guard target(targetMutex_);
    post_ = nullptr;
    context_ = nullptr;
}

void InputHook::post(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    std::lock_guard target(targetMutex_);
    if (post_)
        post_(context_, message, wParam, lParam);
}

void InputHook::run(Session& s)
{
    Display* d = s.display.get();
    pollfd fds[2] = {{ConnectionNumber(d), POLLIN, 0}, {s.wake.fd(), POLLIN, 0}};
    while (!s.stop) {
        while (!s.stop && XPending(d) > 0) {
            XEvent event;
            XNextEvent(d, &event);
            if (s.xkbEventBase >= 0 && event.type == s.xkbEventBase) {
                const auto& xkb = reinterpret_cast<const XkbEvent&>(event);
                if (xkb.any.xkb_type == XkbStateNotify)
                    s.group = static_cast<xkb_layout_index_t>(xkb.state.group);
                else
                    s.loadKeymap();
                continue;
            }
            XGenericEventCookie& cookie = event.xcookie;
            if (cookie.type != GenericEvent || cookie.extension != s.inputOpcode || !XGetEventData(d, &cookie))
                continue;
            const auto* raw = static_cast<const XIRawEvent*>(cookie.data);
            switch (cookie.evtype) {
            case XI_RawKeyPress:
            case XI_RawKeyRelease:
                if (keyboard_) {
                    const auto code = static_cast<xkb_keycode_t>(raw->detail);
                    if (const std::uint32_t vk = virtualKeyFor(s.keymap.get(), code, s.group))
                        post(kHookEventMessage, vk, cookie.evtype == XI_RawKeyPress ? kHookKeyDown : 1);
                }
                break;
            case XI_RawButtonPress:
            case XI_RawButtonRelease:
                if (const auto m = buttonMessage(raw->detail, cookie.evtype == XI_RawButtonPress))
                    if (m->wheel ? wheel_.load() : mouse_.load())
                        post(kHookEventMessage, m->message, m->lParam);
                break;
            default: break;
            }
            XFreeEventData(d, &cookie);
        }
        if (s.stop)
            break;
        fds[0].revents = fds[1].revents = 0;
        if (poll(fds, 2, -1) < 0 && errno != EINTR)
            break;
        if (fds[0].revents & (POLLERR | POLLHUP))
            break; // the X server went away
    }
}

} // namespace kestrova
