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
    post_ = nullptr;
}

void ScriptedHook::enableHook(bool enable)
{
    calls.push_back(flagged("enablehook", enable));
    keyboard_ = enable;
}

void ScriptedHook::mouseWheelEnable(bool enable) { calls.push_back(flagged("mousewheelenable", enable)); }

bool ScriptedHook::key(std::uint32_t virtualKey, std::intptr_t upFlag)
{
    if (!post_ || !keyboard_)
        return false;
    post_(UM_HOOK_EVENT, virtualKey, upFlag);
    return true;
}

bool ScriptedHook::button(std::uintptr_t message, std::intptr_t side)
{
    if (!post_ || !mouse_)
        return false;
    post_(UM_HOOK_EVENT, message, side);
    return true;
}

} // namespace kestrova::test
