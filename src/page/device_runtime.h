#pragma once
// The protocol side of the device page put together: connection flags, shared profiles, the
// transport, the status and connection handling, and the worker. It owns the cable module so
// that it can end things in the order that matters: the worker is joined before the cable
// device and its monitor are closed and the module is released, so that no job calls into a
// module that is gone.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "common/clock.h"
#include "common/message_target.h"
#include "page/device_page_core.h"
#include "profiles/shared_profiles.h"
#include "protocol/ble_link.h"
#include "protocol/cable_library.h"
#include "protocol/connection_mode.h"
#include "protocol/feature_transport.h"
#include "protocol/hid_api.h"
#include "protocol/input_handoff.h"
#include "protocol/page_view.h"
#include "protocol/settings_reconciler.h"
#include "protocol/worker.h"

namespace kestrova {

struct DeviceRuntimePorts {
    MessageTarget& target;
    PageView& view;
    Clock& clock;
    HidApi* hid = nullptr;
    BleLink* ble = nullptr;
    TraceSink trace = {};
    // Told what the settings checks found; null: the runtime checks nothing.
    SettingsCheckListener* settingsCheck = nullptr;
    ReconcileTiming checkTiming = {};
};

class DeviceRuntime {
public:
    // cable is null when the cable module did not load: the cable path is then never taken.
    // The worker starts here.
    DeviceRuntime(const StoreFiles& files, std::filesystem::path storeFile, DeviceRuntimePorts ports,
                  std::unique_ptr<CableLibrary> cable);
    // The same with a cable owned elsewhere (the virtual mouse's); it must outlive the runtime.
    DeviceRuntime(const StoreFiles& files, std::filesystem::path storeFile, DeviceRuntimePorts ports,
                  CableLibrary* borrowedCable);
    ~DeviceRuntime();
    DeviceRuntime(const DeviceRuntime&) = delete;
    DeviceRuntime& operator=(const DeviceRuntime&) = delete;

    ConnectionMode& mode() { return mode_; }
    SharedProfiles& profiles() { return profiles_; }
    DevicePageCore& page() { return page_; }
    FeatureTransport& transport() { return transport_; }
    // Where the receiver listeners hand the transport the 4 kHz replies they read.
    InputHandoff& handoff() { return handoff_; }
    // Checks and restores the mouse's settings after a trigger; null when the ports brought no
    // listener.
    SettingsReconciler* settingsCheck() { return reconciler_.get(); }

    // To the worker, as the main window forwards a queued job.
    void requestJob(WorkerJob job) { worker_.requestJob(job); }
    // The same, and done is told (on the worker thread) what the job did once it has ended.
    void requestJob(WorkerJob job, JobDone done) { worker_.requestJob(job, std::move(done)); }
    void waitUntilIdle() { worker_.waitUntilIdle(); }
    // True once teardown has asked the worker to stop, while it still waits for the jobs.
    bool workerStopping() const { return worker_.stopRequested(); }

    // Worker joined (its job ends first), then the cable device and its monitor closed, then
    // the module released. Safe to call more than once; the destructor calls it. Afterwards no
    // job runs and the transport must not be used.
    void teardown();

private:
    ConnectionMode mode_;
    SharedProfiles profiles_;
    std::unique_ptr<CableLibrary> ownedCable_;
    CableLibrary* cable_;
    InputHandoff handoff_;
    BleQueryReplies bleReplies_;
    FeatureTransport transport_;
    DevicePageCore page_;
    Worker worker_;
    // The worker, which calls it, is stopped by teardown() before this goes.
    std::unique_ptr<SettingsReconciler> reconciler_;
};

} // namespace kestrova
