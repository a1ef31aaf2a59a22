#pragma once
// The seven operations of the input hook module, which reports keyboard and mouse-button events
// for macro recording and key capture. The module delivers each event through a callback
// instead of to a window. Results are not reported; an operation the module lacks is
// simply not carried out.

#include <functional>
#include <variant>

#include "macros/virtual_keys.h"

namespace kestrova {

// A key went down or up; key 0 when it has no virtual key.
struct HookKey {
    VirtualKey key = 0;
    bool down = false;
    friend bool operator==(const HookKey&, const HookKey&) = default;
};
enum class HookButtonId { Left, Right, Middle, Back, Forward };
// A mouse button went down or up.
struct HookButton {
    HookButtonId button = HookButtonId::Left;
    bool down = false;
    friend bool operator==(const HookButton&, const HookButton&) = default;
};
using HookEvent = std::variant<HookKey, HookButton>;

// May be called on the module's own thread: receivers hand the event on to the UI thread.
using HookEventCallback = std::function<void(const HookEvent&)>;

class HookLibrary {
public:
    virtual ~HookLibrary() = default;

    // Exported by the module but never called by the program.
    virtual void installMouseHook() = 0;
    virtual void removeMouseHook() = 0;
    // Mouse-button events are delivered only while enabled.
    virtual void enableMouseHook(bool enable) = 0;
    // Events go to post from now on, until removeHook.
    virtual void installHook(HookEventCallback post) = 0;
    virtual void removeHook() = 0;
    // Keyboard events are delivered only while enabled.
    virtual void enableHook(bool enable) = 0;
    // Only ever called with false: no receiver handles wheel events.
    virtual void mouseWheelEnable(bool enable) = 0;

protected:
    HookLibrary() = default;
    HookLibrary(const HookLibrary&) = default;
    HookLibrary& operator=(const HookLibrary&) = default;
};

// The hook of a program that has none: every operation does nothing and no event ever comes.
class NoHookLibrary final : public HookLibrary {
public:
    void installMouseHook() override {}
    void removeMouseHook() override {}
    void enableMouseHook(bool) override {}
    void installHook(HookEventCallback) override {}
    void removeHook() override {}
    void enableHook(bool) override {}
    void mouseWheelEnable(bool) override {}
};

} // namespace kestrova
