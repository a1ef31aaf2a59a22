/*
 * Tracks the active window over a private xcb connection. connect() checks that the window manager
 * supports this, asks for property events on the root window and makes a first read; from then on
 * the owner calls dispatch() when the descriptor has input. dispatch() empties the event queue and
 * lets readActiveWindow() query the server, which compares the fresh description with current_ and
 * calls the observer only on a difference. active_ is the window whose property events are
 * selected, and so decides which title changes count. Queries wait for their replies, so
 * describing a window costs several round trips.
 */
#include "platform/focus/x11_focus_source.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/focus/process_name.h"

namespace kestrova {

namespace {

// xcb hands out replies as malloc'd blocks that the caller owns, so they go back through free, not
// delete.
template <class T>
struct FreeReply {
    void operator()(T* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply<T>>;

// Property requests count in units of four bytes, so property() asks for 4096 / 4 = 1024 units;
// longer text is cut there.
constexpr std::uint32_t kMaxTextBytes = 4096;
constexpr std::uint32_t kMaxListedWindows = 256;

// The 0 (only_if_exists) makes the server create a name it does not know yet, so XCB_ATOM_NONE
// comes back only when the request itself failed.
xcb_atom_t internAtom(xcb_connection_t* c, std::string_view name)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Reads a property made of 32-bit items, which covers window and atom lists as well as numbers.
// One item is one request unit, so maxCount is passed on unscaled.
std::vector<std::uint32_t> cardinals(xcb_connection_t* c, xcb_window_t window, xcb_atom_t atom, xcb_atom_t type,
                                     std::uint32_t maxCount)
{
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, atom, type, 0, maxCount), nullptr));
    // A property that is not set still gets a reply, with format 0 and no type; one of another
    // type names its real type. Both end as an empty list, like a failed request.
    if (!reply || reply->format != 32 || reply->type != type)
        return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 12 bytes are 3 values.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::vector<std::uint32_t>(values, values + std::max(count, 0));
}

} // namespace

std::unique_ptr<X11FocusSource> X11FocusSource::connect(const std::string& display, std::string& error)
{
    if (display.empty() && !std::getenv("DISPLAY")) {
        error = "no X display";
        return nullptr;
    }
    // xcb_connect fills this from the display name: ":0.1" gives 1.
    int screenNumber = 0;
    std::unique_ptr<xcb_connection_t, Disconnect> c(xcb_connect(display.empty() ? nullptr : display.c_str(), &screenNumber));
    // xcb reports a failed connection through its error state, and even such a connection object
    // has to be disconnected, which the unique_ptr does on this return.
    if (!c || xcb_connection_has_error(c.get())) {
        error = "cannot connect to the X display";
        return nullptr;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c.get()));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    // rem counts the screens left, so 0 means the number lies past the last screen, and data must
    // not be read.
    if (!screens.rem) {
        error = "the X display has no screen " + std::to_string(screenNumber);
        return nullptr;
    }
    const xcb_window_t root = screens.data->root;
    const Atoms atoms{internAtom(c.get(), "_NET_ACTIVE_WINDOW"), internAtom(c.get(), "_NET_CLIENT_LIST"),
                      internAtom(c.get(), "_NET_WM_PID"),        internAtom(c.get(), "_NET_WM_NAME"),
                      internAtom(c.get(), "UTF8_STRING"),        internAtom(c.get(), "_NET_SUPPORTED")};
    const std::vector<std::uint32_t> supported = cardinals(c.get(), root, atoms.supported, XCB_ATOM_ATOM, 4096);
    if (std::find(supported.begin(), supported.end(), atoms.activeWindow) == supported.end()) {
        error = "the window manager does not tell which window is active (_NET_ACTIVE_WINDOW)";
        return nullptr;
    }
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Selected before the first read: a change that falls between the two is then queued as an
    // event instead of being missed.
    xcb_change_window_attributes(c.get(), root, XCB_CW_EVENT_MASK, &mask);
    std::unique_ptr<X11FocusSource> source(new X11FocusSource(c.release(), root, atoms));
    // No observer can be set yet, so this only fills current_, with an empty FocusedWindow when no
    // window is active.
    source->readActiveWindow();
    return source;
}

X11FocusSource::X11FocusSource(xcb_connection_t* connection, xcb_window_t root, Atoms atoms)
    : connection_(connection), root_(root), atoms_(atoms)
{
}

X11FocusSource::~X11FocusSource() = default;

int X11FocusSource::eventDescriptor() const { return xcb_get_file_descriptor(connection_.get()); }

bool X11FocusSource::dispatch()
{
    // Every event waiting is read first and the active window once after, so that a burst of
    // changes costs one look. The replies of that look may bring more events into xcb's queue,
    // where the descriptor no longer shows them: they are taken before returning.
    bool changed = false;
    const auto take = [&](xcb_generic_event_t* event) {
        // The top bit marks events another client sent with SendEvent; masking it off treats them
        // like the server's own.
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (p->window == root_ && p->atom == atoms_.activeWindow)
                changed = true;
            else if (p->window == active_ && p->window != XCB_WINDOW_NONE &&
                     (p->atom == atoms_.wmName || p->atom == XCB_ATOM_WM_NAME || p->atom == XCB_ATOM_WM_CLASS))
                changed = true;
        }
        // Errors (a window gone before we looked at it) arrive here too and need nothing.
        std::free(event);
    };
    // A null ends the loop both for an empty queue and for a broken connection; the return value
    // below tells them apart.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_.get()))
        take(event);
    while (changed) {
        changed = false;
        readActiveWindow();
        // This variant takes only what xcb has already read and leaves the socket alone; input
        // that arrives later makes the descriptor readable again.
        while (xcb_generic_event_t* event = xcb_poll_for_queued_event(connection_.get()))
            take(event);
    }
    return xcb_connection_has_error(connection_.get()) == 0;
}

void X11FocusSource::readActiveWindow()
{
    const std::vector<std::uint32_t> active = cardinals(connection_.get(), root_, atoms_.activeWindow, XCB_ATOM_WINDOW, 1);
    const xcb_window_t window = active.empty() ? xcb_window_t{XCB_WINDOW_NONE} : active.front();
    if (window != active_) {
        // Title changes of the active window are news as well; another client's event mask on
        // the same window is its own, so this changes nothing for anybody else.
        const std::uint32_t none = XCB_EVENT_MASK_NO_EVENT;
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        // The old window's events are switched off so that its title changes no longer wake us.
        if (active_ != XCB_WINDOW_NONE)
            xcb_change_window_attributes(connection_.get(), active_, XCB_CW_EVENT_MASK, &none);
        if (window != XCB_WINDOW_NONE)
            xcb_change_window_attributes(connection_.get(), window, XCB_CW_EVENT_MASK, &mask);
        // The new window's events are selected before describe() reads its title, so a title
        // changed in between still leads to another read.
        active_ = window;
    }
    FocusedWindow now = window == XCB_WINDOW_NONE ? FocusedWindow{} : describe(window);
    // An unset current_ equals no description, so the first read is always stored.
    if (current_ == now)
        return;
    // Stored before the call, so an observer that asks current() gets the new window.
    current_ = std::move(now);
    if (observer_)
        observer_(*current_);
}

std::string X11FocusSource::property(xcb_window_t window, xcb_atom_t atom, xcb_atom_t type, std::uint32_t maxBytes) const
{
    xcb_connection_t* c = connection_.get();
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, atom, type, 0, maxBytes / 4), nullptr));
    if (!reply || reply->format != 8 || reply->type != type)
        return {};
    const int length = xcb_get_property_value_length(reply.get());
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())), static_cast<std::size_t>(std::max(length, 0)));
}

FocusedWindow X11FocusSource::describe(xcb_window_t window) const
{
    FocusedWindow w;
    // WM_CLASS: the instance, then the class, each ending in a zero byte.
    const std::string wmClass = property(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 1024);
    // For "editor\0Editor\0" split is 6: the instance is "editor" and the class starts at 7, where
    // c_str() ends it before the closing zero. Without any zero the whole text is the instance and
    // appId stays empty.
    const std::size_t split = wmClass.find('\0');
    w.instance = wmClass.substr(0, split);
    if (split != std::string::npos)
        w.appId = std::string(wmClass.c_str() + split + 1);
    w.title = property(window, atoms_.wmName, atoms_.utf8String, kMaxTextBytes);
    // Clients that set no UTF-8 title may still have the older WM_NAME, taken here only when its
    // type is STRING.
    if (w.title.empty())
        w.title = property(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, kMaxTextBytes);
    const std::vector<std::uint32_t> pid = cardinals(connection_.get(), window, atoms_.wmPid, XCB_ATOM_CARDINAL, 1);
    if (!pid.empty())
        w.executable = processFileName(static_cast<pid_t>(pid.front()));
    return w;
}

// Windows without a class are left out, and equal descriptions are listed once. Each window takes
// up to four round trips, so a full list of 256 can take about a thousand.
std::vector<FocusedWindow> X11FocusSource::openWindows() const
{
    std::vector<FocusedWindow> windows;
    for (std::uint32_t window : cardinals(connection_.get(), root_, atoms_.clientList, XCB_ATOM_WINDOW, kMaxListedWindows)) {
        FocusedWindow w = describe(window);
        if (!w.appId.empty() && std::find(windows.begin(), windows.end(), w) == windows.end())
            windows.push_back(std::move(w));
    }
    return windows;
}

} // namespace kestrova
