/*
 * Builds the protocol objects around one shared ConnectionMode and takes them down in a fixed
 * order, the worker before the cable.
 */
#include "page/device_runtime.h"

namespace kestrova {

DeviceRuntime::DeviceRuntime(const StoreFiles& files, std::filesystem::path storeFile, DeviceRuntimePorts ports,
                             std::unique_ptr<CableLibrary> cable)
    : DeviceRuntime(files, std::move(storeFile), ports, cable.get())
{
    // The parameter still owns the module while the delegated constructor runs, which keeps the
    // raw pointer valid; a delegating constructor cannot initialise the member itself.
    ownedCable_ = std::move(cable);
}

DeviceRuntime::DeviceRuntime(const StoreFiles& files, std::filesystem::path storeFile, DeviceRuntimePorts ports,
                             CableLibrary* borrowedCable)
    : profiles_(files, std::move(storeFile)), cable_(borrowedCable),
      transport_(mode_, ports.clock, cable_, ports.hid, ports.ble, &handoff_),
      page_(mode_, profiles_, DevicePagePorts{ports.target, ports.view, cable_, ports.ble, ports.trace, &bleReplies_}),
      worker_(JobPorts{mode_, profiles_, transport_, ports.clock, ports.target, ports.view, ports.ble, ports.trace,
                       &bleReplies_})
{
    if (!ports.settingsCheck)
        return;
    // Built after worker_, because the callback calls into it. The worker gets a plain pointer
    // back, so it must be stopped before the reconciler is destroyed.
    reconciler_ = std::make_unique<SettingsReconciler>(
        ports.target, *ports.settingsCheck,
        [this](CheckPhase phase, bool owed) { worker_.requestCheck(phase, owed); },
        ports.checkTiming);
    worker_.setSettingsCheck(reconciler_.get());
}

DeviceRuntime::~DeviceRuntime() { teardown(); }

void DeviceRuntime::teardown()
{
    worker_.stop();
    // Null without a cable module and after an earlier teardown, so the module is closed only
    // once.
    if (!cable_)
        return;
    page_.forgetCable();
    cable_->closeFeatureDevice();
    cable_->closeDevMonitor();
    cable_ = nullptr;
    ownedCable_.reset();
}

} // namespace kestrova
