/*
 * Logs each hook call and passes scripted events to the installed callback. deliver() depends on
 * the state the other methods leave: the receiver from installHook(), and the flag from
 * enableHook() for keys or enableMouseHook() for buttons.
 */
#include "support/scripted_hook.h"

namespace kestrova::test {

namespace {
std::string flagged(const char* name, bool flag) { return std::string(name) + (flag ? "(1)" : "(0)"); }
} // namespace

void ScriptedHook::enableMouseHook(bool enable)
{
    calls.push_back(flagged("enablemousehook", enable));
    mouse_ = enable;
}

void ScriptedHook::installHook(HookEventCallback post)
{
    calls.push_back("installhook");
    post_ = std::move(post);
}

void ScriptedHook::removeHook()
{
    calls.push_back("removehook");
    // The enable flags stay as they are, so after a later installHook() events flow at once if
    // they were on.
    post_ = nullptr;
}

void ScriptedHook::enableHook(bool enable)
{
    calls.push_back(flagged("enablehook", enable));
    keyboard_ = enable;
}

void ScriptedHook::mouseWheelEnable(bool enable) { calls.push_back(flagged("mousewheelenable", enable)); }

bool ScriptedHook::deliver(const HookEvent& event)
{
    const bool enabled = std::holds_alternative<HookKey>(event) ? keyboard_ : mouse_;
    if (!post_ || !enabled)
        return false;
    post_(event);
    return true;
}

} // namespace kestrova::test
