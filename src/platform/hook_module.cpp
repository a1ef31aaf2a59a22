#include "platform/hook_module.h"

#include <cstdlib>
#include <type_traits>

#include "platform/cable_module.h"

namespace kestrova {

namespace fs = std::filesystem;

std::vector<fs::path> hookModuleFolders() { return cableModuleFolders(); }

bool sessionHasXDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

HookModule::HookModule(const std::vector<fs::path>& folders, bool haveDisplay)
{
    if (!haveDisplay) {
        loadError_ = "no X display: the hook module is not used";
        return;
    }
    library_ = openModule(kHookModuleFileName, folders, {}, loadError_);
    if (!library_.loaded())
        return;
    auto find = [&](auto& slot, const char* name) {
        using Function = std::remove_reference_t<decltype(slot)>;
        slot = library_.function<Function>(name);
        if (!slot)
            loadError_ += (loadError_.empty() ? library_.file().string() + ": no export " : ", ") + name;
    };
    // The load error names every missing export, in this order.
    find(entries_.installMouseHook, "installmousehook");
    find(entries_.removeMouseHook, "removemousehook");
    find(entries_.enableMouseHook, "enablemousehook");
    find(entries_.installHook, "installhook");
    find(entries_.removeHook, "removehook");
    find(entries_.enableHook, "enablehook");
    find(entries_.mouseWheelEnable, "mousewheelenable");
}

HookModule::~HookModule()
{
    if (hookInstalled_ && entries_.removeHook)
        entries_.removeHook();
}

int HookModule::entryCount() const
{
    const void* all[] = {reinterpret_cast<const void*>(entries_.installMouseHook),
                         reinterpret_cast<const void*>(entries_.removeMouseHook),
                         reinterpret_cast<const void*>(entries_.enableMouseHook),
                         reinterpret_cast<const void*>(entries_.installHook),
                         reinterpret_cast<const void*>(entries_.removeHook),
                         reinterpret_cast<const void*>(entries_.enableHook),
                         reinterpret_cast<const void*>(entries_.mouseWheelEnable)};
    int n = 0;
    for (const void* entry : all)
        n += entry != nullptr;
    return n;
}

void HookModule::deliver(void* context, unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    auto* self = static_cast<HookModule*>(context);
    std::lock_guard lock(self->postMutex_);
    if (self->post_)
        self->post_(message, wParam, lParam);
}

void HookModule::installMouseHook()
{
    if (entries_.installMouseHook)
        entries_.installMouseHook();
}

void HookModule::removeMouseHook()
{
    if (entries_.removeMouseHook)
        entries_.removeMouseHook();
}

void HookModule::enableMouseHook(bool enable)
{
    if (entries_.enableMouseHook)
        entries_.enableMouseHook(enable ? 1 : 0);
}

void HookModule::installHook(HookEventCallback post)
{
    if (!entries_.installHook)
        return;
    {
        std::lock_guard lock(postMutex_);
        post_ = std::move(post);
    }
    entries_.installHook(&HookModule::deliver, this);
    hookInstalled_ = true;
}

void HookModule::removeHook()
{
    if (!entries_.removeHook)
        return;
    // After the module's removehook returns its thread is gone, so nothing delivers any more.
    entries_.removeHook();
    hookInstalled_ = false;
    std::lock_guard lock(postMutex_);
    post_ = nullptr;
}

void HookModule::enableHook(bool enable)
{
    if (entries_.enableHook)
        entries_.enableHook(enable ? 1 : 0);
}

void HookModule::mouseWheelEnable(bool enable)
{
    if (entries_.mouseWheelEnable)
        entries_.mouseWheelEnable(enable ? 1 : 0);
}

} // namespace kestrova
