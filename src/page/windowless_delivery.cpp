#include "page/windowless_delivery.h"

#include "common/overloaded.h"
#include "connection/device_discovery.h"
#include "page/device_runtime.h"
#include "protocol/settings_reconciler.h"

namespace kestrova {

void deliverWithoutWindow(const Message& message, DeviceRuntime& runtime, DeviceDiscovery& discovery)
{
    std::visit(Overloaded{
                   [&](const message::CableStatus& m) { runtime.page().onCableEvent(m); },
                   [&](const message::CablePlug& m) { runtime.page().onCableEvent(m); },
                   [&](const message::DeviceTabsUpdate&) { discovery.onDeviceTabsUpdate(); },
                   [&](const message::QueueWorkerJob& m) { runtime.requestJob(m.job); },
                   [&](const message::DeviceConnected&) {
                       if (SettingsReconciler* checks = runtime.settingsCheck())
                           checks->trigger();
                   },
                   [](const auto&) {},
               },
               message);
}

void fireWithoutWindow(TimerId id, DeviceRuntime& runtime, DeviceDiscovery& discovery)
{
    if (discovery.onTimer(id))
        return;
    if (SettingsReconciler* checks = runtime.settingsCheck(); checks && checks->onTimer(id))
        return;
    runtime.page().handleTimer(id);
}

} // namespace kestrova
