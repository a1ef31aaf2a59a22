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

std::optional<HookEvent> hookEventOf(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    if (message != kHookEventMessage)
        return std::nullopt;
    const auto button = [](HookButtonId id, bool down) { return HookEvent{HookButton{id, down}}; };
    switch (wParam) {
    case WM_LBUTTONDOWN: return button(HookButtonId::Left, true);
    case WM_LBUTTONUP: return button(HookButtonId::Left, false);
    case WM_RBUTTONDOWN: return button(HookButtonId::Right, true);
    case WM_RBUTTONUP: return button(HookButtonId::Right, false);
    case WM_MBUTTONDOWN: return button(HookButtonId::Middle, true);
    case WM_MBUTTONUP: return button(HookButtonId::Middle, false);
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
        if (lParam != kHookSideButtonBack && lParam != kHookSideButtonForward)
            return std::nullopt;
        return button(lParam == kHookSideButtonBack ? HookButtonId::Back : HookButtonId::Forward,
                      wParam == WM_XBUTTONDOWN);
    default: break;
    }
    // Virtual keys end at 0xFF; anything above is a mouse message the program takes no part in.
    if (wParam > 0xFF)
        return std::nullopt;
    return HookKey{static_cast<VirtualKey>(wParam), lParam == kHookKeyDown};
}

void HookModule::deliver(void* context, unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    const std::optional<HookEvent> event = hookEventOf(message, wParam, lParam);
    if (!event)
        return;
    auto* self = static_cast<HookModule*>(context);
    std::lock_guard lock(self->postMutex_);
    if (self->post_)
        self->post_(*event);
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
