#pragma once
// A hook library for tests: it logs every call in order and delivers scripted key and button
// events the way the real module does, only to an installed receiver and only while keyboard
// (key events) or mouse (button events) delivery is enabled.

#include <cstdint>
#include <string>
#include <vector>

#include "macros/hook_library.h"

namespace kestrova::test {

class ScriptedHook final : public HookLibrary {
public:
    // "installhook", "removehook", "enablehook(1)", "enablemousehook(0)", "removemousehook",
    // "installmousehook", "mousewheelenable(0)".
    std::vector<std::string> calls;

    void installMouseHook() override { calls.push_back("installmousehook"); }
    void removeMouseHook() override { calls.push_back("removemousehook"); }
    void enableMouseHook(bool enable) override;
    void installHook(HookEventCallback post) override;
    void removeHook() override;
    void enableHook(bool enable) override;
    void mouseWheelEnable(bool enable) override;

    // A key going down or up (virtual key), or a mouse message (WM_LBUTTONDOWN ...). Returns
    // whether it was delivered.
    bool keyDown(std::uint32_t virtualKey) { return key(virtualKey, kHookKeyDown); }
    bool keyUp(std::uint32_t virtualKey) { return key(virtualKey, 1); }
    bool key(std::uint32_t virtualKey, std::intptr_t upFlag);
    bool button(std::uintptr_t message, std::intptr_t side = 0);

    bool installed() const { return static_cast<bool>(post_); }
    bool keyboardEnabled() const { return keyboard_; }
    bool mouseEnabled() const { return mouse_; }

private:
    HookEventCallback post_;
    bool keyboard_ = false;
    bool mouse_ = false;
};

} // namespace kestrova::test
