#pragma once
// A hook library for tests: it logs every call in order and delivers scripted key and button
// events the way the real module does, only to an installed receiver and only while keyboard
// (key events) or mouse (button events) delivery is enabled.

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

    // A key going down or up, or a mouse button. Returns whether it was delivered.
    bool keyDown(VirtualKey virtualKey) { return deliver(HookKey{virtualKey, true}); }
    bool keyUp(VirtualKey virtualKey) { return deliver(HookKey{virtualKey, false}); }
    bool button(HookButtonId button, bool down) { return deliver(HookButton{button, down}); }
    bool deliver(const HookEvent& event);

    bool installed() const { return static_cast<bool>(post_); }
    bool keyboardEnabled() const { return keyboard_; }
    bool mouseEnabled() const { return mouse_; }

private:
    HookEventCallback post_;
    bool keyboard_ = false;
    bool mouse_ = false;
};

} // namespace kestrova::test
