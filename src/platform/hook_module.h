#pragma once
// The input hook module loaded at run time. Each of its seven entries is looked up on its own:
// an entry the module lacks stays empty and every call through it is skipped, as is every call
// when the module is missing. Without an X display to listen to the module is not loaded at all,
// so that the program can take key and button events from its own windows instead.

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "macros/hook_library.h"
#include "modules/hook/hook.h"
#include "platform/shared_library.h"

namespace kestrova {

inline constexpr int kHookEntryCount = 7;

// Where the hook module is looked for: the same folders as every run-time module.
std::vector<std::filesystem::path> hookModuleFolders();

// The event a message of the module's C interface stands for; nothing for one that stands for no
// key or button the program knows.
std::optional<HookEvent> hookEventOf(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

// True when DISPLAY names an X display.
bool sessionHasXDisplay();

class HookModule final : public HookLibrary {
public:
    explicit HookModule(const std::vector<std::filesystem::path>& folders = hookModuleFolders(),
                        bool haveDisplay = sessionHasXDisplay());
    // Lets go of the hook before the module is unloaded: its thread calls back into this object.
    ~HookModule() override;
    HookModule(const HookModule&) = delete;
    HookModule& operator=(const HookModule&) = delete;

    bool loaded() const { return library_.loaded(); }
    // How many of the seven entries were found.
    int entryCount() const;
    std::filesystem::path file() const { return library_.file(); }
    // Why the module or some entry is not in use; empty when all seven are.
    const std::string& loadError() const { return loadError_; }

    void installMouseHook() override;
    void removeMouseHook() override;
    void enableMouseHook(bool enable) override;
    void installHook(HookEventCallback post) override;
    void removeHook() override;
    void enableHook(bool enable) override;
    void mouseWheelEnable(bool enable) override;

private:
    struct Entries {
        installmousehook_Fn installMouseHook = nullptr;
        removemousehook_Fn removeMouseHook = nullptr;
        enablemousehook_Fn enableMouseHook = nullptr;
        installhook_Fn installHook = nullptr;
        removehook_Fn removeHook = nullptr;
        enablehook_Fn enableHook = nullptr;
        mousewheelenable_Fn mouseWheelEnable = nullptr;
    };

    static void deliver(void* context, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

    Entries entries_;
    std::string loadError_;
    std::mutex postMutex_;  // the module's thread delivers while installHook may replace post_
    HookEventCallback post_; // guarded by postMutex_
    bool hookInstalled_ = false;
    // Last, so that it is unloaded first: unloading stops the module's thread before the members
    // it delivers through go.
    SharedLibrary library_;
};

} // namespace kestrova
