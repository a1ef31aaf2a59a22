#include "platform/cable_module.h"

#include <climits>
#include <string>
#include <type_traits>

#include "platform/program_folders.h"

namespace kestrova {

namespace fs = std::filesystem;

std::vector<fs::path> cableModuleFolders() { return moduleSearchFolders(); }

CableModule::CableModule(const std::vector<fs::path>& folders)
{
    // A module without all seven exports is not used at all, so no half-working cable path.
    library_ = openModule(kCableModuleFileName, folders, [this](const SharedLibrary& library, std::string& why) {
        std::string missing;
        exports_ = resolve(library, missing);
        if (!exports_)
            why = "no export " + missing;
        return exports_.has_value();
    }, loadError_);
}

CableModule::~CableModule()
{
    // The module's thread calls back into this object; it must be stopped before the unload.
    if (monitorOpen_)
        closeDevMonitor();
}

fs::path CableModule::file() const { return exports_ ? library_.file() : fs::path(); }

std::optional<CableModule::Exports> CableModule::resolve(const SharedLibrary& library, std::string& missing)
{
    Exports e{};
    auto find = [&](auto& slot, const char* name) {
        using Function = std::remove_reference_t<decltype(slot)>;
        slot = library.function<Function>(name);
        if (!slot && missing.empty())
            missing = name;
    };
    find(e.setVidPid, "Set_VIDPID");
    find(e.openDevMonitor, "Open_DevMonitor");
    find(e.closeDevMonitor, "Close_DevMonitor");
    find(e.openFeatureDevice, "Open_FeatureDevice");
    find(e.closeFeatureDevice, "Close_FeatureDevice");
    find(e.setFeature, "SetFeature");
    find(e.getFeature, "GetFeature");
    if (!missing.empty())
        return std::nullopt;
    return e;
}

std::optional<CableEvent> cableEventOf(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    // The words keep their low 16 bits, as the module packs two bytes in each.
    if (message == kCableStatusMessage)
        return message::CableStatus{static_cast<std::uint16_t>(wParam & 0xFFFF),
                                    static_cast<std::uint16_t>(static_cast<std::uintptr_t>(lParam) & 0xFFFF)};
    if (message == kCablePlugMessage && (wParam == 0 || wParam == 1))
        return message::CablePlug{wParam == 1};
    return std::nullopt;
}

void CableModule::deliver(void* context, unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    auto* self = static_cast<CableModule*>(context);
    if (!self || !self->post_)
        return;
    if (const std::optional<CableEvent> event = cableEventOf(message, wParam, lParam))
        self->post_(*event);
}

void CableModule::setVidPid(int vendorId, int productId)
{
    if (exports_)
        exports_->setVidPid(vendorId, productId);
}

void CableModule::openDevMonitor(CableMonitorCallback post)
{
    if (!exports_)
        return;
    if (monitorOpen_)
        closeDevMonitor();
    post_ = std::move(post);
    exports_->openDevMonitor(&CableModule::deliver, this, kCableStatusMessage, kCablePlugMessage);
    monitorOpen_ = true;
}

void CableModule::closeDevMonitor()
{
    if (!exports_)
        return;
    exports_->closeDevMonitor();
    monitorOpen_ = false;
}

bool CableModule::openFeatureDevice() { return exports_ && exports_->openFeatureDevice() != 0; }

void CableModule::closeFeatureDevice()
{
    if (exports_)
        exports_->closeFeatureDevice();
}

int CableModule::setFeature(std::span<const std::uint8_t> report)
{
    if (!exports_ || report.empty() || report.size() > static_cast<std::size_t>(INT_MAX))
        return kTransferFailed;
    // The module's own answer is nonzero for a report sent whole.
    const int size = static_cast<int>(report.size());
    return exports_->setFeature(report.data(), size) != 0 ? size : kTransferFailed;
}

int CableModule::getFeature(std::span<std::uint8_t> buffer)
{
    if (!exports_ || buffer.empty() || buffer.size() > static_cast<std::size_t>(INT_MAX))
        return kTransferFailed;
    // The module's own answer is the bytes read, 0 on failure.
    const int n = exports_->getFeature(buffer.data(), static_cast<int>(buffer.size()));
    return n > 0 ? n : kTransferFailed;
}

} // namespace kestrova
