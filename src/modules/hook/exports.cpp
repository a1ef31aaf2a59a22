// The seven exports. The interface has no handle, so the module keeps one hook for the process;
// its thread is stopped when the module is unloaded.

#include <type_traits>

#include "modules/hook/hook.h"
#include "modules/hook/input_hook.h"

#define KESTROVA_HOOK_EXPORT __attribute__((visibility("default")))

namespace kestrova {

namespace {

InputHook& hook()
{
    static InputHook instance;
    return instance;
}

} // namespace

extern "C" {

KESTROVA_HOOK_EXPORT int installmousehook(void) { return 1; }

KESTROVA_HOOK_EXPORT int removemousehook(void)
{
    hook().enableMouse(false);
    return 1;
}

KESTROVA_HOOK_EXPORT int enablemousehook(int enable)
{
    hook().enableMouse(enable != 0);
    return 1;
}

KESTROVA_HOOK_EXPORT int installhook(KestrovaHookPostFn post, void* context)
{
    return hook().install(post, context) ? 1 : 0;
}

KESTROVA_HOOK_EXPORT int removehook(void)
{
    hook().remove();
    return 1;
}

KESTROVA_HOOK_EXPORT int enablehook(int enable)
{
    hook().enableKeyboard(enable != 0);
    return 1;
}

KESTROVA_HOOK_EXPORT int mousewheelenable(int enable)
{
    hook().enableWheel(enable != 0);
    return 1;
}

} // extern "C"

// The loader casts the looked-up addresses to these types.
static_assert(std::is_same_v<decltype(&installmousehook), installmousehook_Fn>);
static_assert(std::is_same_v<decltype(&removemousehook), removemousehook_Fn>);
static_assert(std::is_same_v<decltype(&enablemousehook), enablemousehook_Fn>);
static_assert(std::is_same_v<decltype(&installhook), installhook_Fn>);
static_assert(std::is_same_v<decltype(&removehook), removehook_Fn>);
static_assert(std::is_same_v<decltype(&enablehook), enablehook_Fn>);
static_assert(std::is_same_v<decltype(&mousewheelenable), mousewheelenable_Fn>);

} // namespace kestrova
