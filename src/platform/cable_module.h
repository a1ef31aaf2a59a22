#pragma once
// The cable module loaded at run time. When the module or one of its seven exports is missing,
// nothing is resolved and every operation is skipped: no monitor message is ever posted, the
// cable never opens and the cable path of the transport is never taken.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "modules/hiddriver_5/hiddriver_5.h"
#include "platform/shared_library.h"
#include "protocol/cable_library.h"

namespace kestrova {

// Where the cable module is looked for, in order: the module folder, then the installed one
// (moduleSearchFolders).
std::vector<std::filesystem::path> cableModuleFolders();

// The two message numbers the program gives the module's monitor (status packets, plug state).
inline constexpr unsigned kCableStatusMessage = 1619;
inline constexpr unsigned kCablePlugMessage = 1620;

// The monitor message of the module's C interface a cable event stands for; nothing for a message
// the program did not ask the module for.
std::optional<CableEvent> cableEventOf(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

class CableModule final : public CableLibrary {
public:
    // Loads the module from the first of the folders that holds it.
    explicit CableModule(const std::vector<std::filesystem::path>& folders = cableModuleFolders());
    ~CableModule() override;
    CableModule(const CableModule&) = delete;
    CableModule& operator=(const CableModule&) = delete;

    // True when the module was loaded and all seven exports were found.
    bool loaded() const { return exports_.has_value(); }
    // The module file in use, empty when none.
    std::filesystem::path file() const;
    // Why the module is not in use, empty when it is.
    const std::string& loadError() const { return loadError_; }

    void setVidPid(int vendorId, int productId) override;
    void openDevMonitor(CableMonitorCallback post) override;
    void closeDevMonitor() override;
    bool openFeatureDevice() override;
    void closeFeatureDevice() override;
    int setFeature(std::span<const std::uint8_t> report) override;
    int getFeature(std::span<std::uint8_t> buffer) override;

private:
    struct Exports {
        Set_VIDPID_Fn setVidPid;
        Open_DevMonitor_Fn openDevMonitor;
        Close_DevMonitor_Fn closeDevMonitor;
        Open_FeatureDevice_Fn openFeatureDevice;
        Close_FeatureDevice_Fn closeFeatureDevice;
        SetFeature_Fn setFeature;
        GetFeature_Fn getFeature;
    };

    static std::optional<Exports> resolve(const SharedLibrary& library, std::string& missing);
    static void deliver(void* context, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

    SharedLibrary library_;
    std::optional<Exports> exports_;
    std::string loadError_;
    // Called by the module's thread; replaced only while the monitor is closed.
    CableMonitorCallback post_;
    bool monitorOpen_ = false;
};

} // namespace kestrova
