#pragma once
// The seven operations of the input hook module, which reports keyboard and mouse-button events
// for macro recording and key capture. The module delivers each event as UM_HOOK_EVENT through
// a callback instead of to a window. Results are not reported; an operation the module lacks is
// simply not carried out.

#include <cstdint>
#include <functional>

#include "common/messages.h"

namespace kestrova {

// Keyboard event: wParam is the virtual key; lParam is kHookKeyDown for a key going down, any
// other value for a key going up.
inline constexpr std::intptr_t kHookKeyDown = 0;

// Mouse-button event: wParam is one of these mouse message numbers.
inline constexpr std::uintptr_t WM_LBUTTONDOWN = 0x201;
inline constexpr std::uintptr_t WM_LBUTTONUP = 0x202;
inline constexpr std::uintptr_t WM_RBUTTONDOWN = 0x204;
inline constexpr std::uintptr_t WM_RBUTTONUP = 0x205;
inline constexpr std::uintptr_t WM_MBUTTONDOWN = 0x207;
inline constexpr std::uintptr_t WM_MBUTTONUP = 0x208;
inline constexpr std::uintptr_t WM_XBUTTONDOWN = 0x20B;
inline constexpr std::uintptr_t WM_XBUTTONUP = 0x20C;
// For the side-button messages lParam tells which side button.
inline constexpr std::intptr_t kHookSideButtonBack = 2;
inline constexpr std::intptr_t kHookSideButtonForward = 1;

// (message, wParam, lParam). May be called on the module's own thread: receivers hand the event
// on to the UI thread.
using HookEventCallback = std::function<void(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)>;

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
