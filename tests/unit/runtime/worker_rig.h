/*
 * Builds a DeviceRuntime on recording ports and a store in a temporary folder, with one profile
 * that counts as already applied. A test sets the connection in mode(), edits the record, requests
 * a job, calls idle() and then reads the fakes. The helpers take the profiles' lock and return
 * copies, so they may be used while the worker runs.
 */
#pragma once
// The whole protocol side on fakes and a virtual clock, with its real worker thread. Tests wait
// for the worker through its queue, never by sleeping.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "page/device_runtime.h"
#include "profiles/profile_defaults.h"
#include "runtime_fakes.h"
#include "sim/virtual_clock.h"
#include "support/temp_dir.h"
#include "support/disk_store_files.h"

namespace kestrova::test {

struct WorkerRig {
    TempDir dir;
    std::filesystem::path storeFile = dir / "pro.data";
    VirtualClock clock;
    RecordingTarget target;
    RecordingView view;
    FakeBleLink ble;
    EventLog cableLog;
    FakeCable* cable = nullptr; // owned by the runtime
    // Declared last so that it is destroyed first: the runtime refers to the members above, and
    // the cable writes "released" to cableLog as it goes.
    std::unique_ptr<DeviceRuntime> runtime;

    WorkerRig()
    {
        auto owned = std::make_unique<FakeCable>(cableLog);
        // Taken before the move below empties the owning pointer. It must not be used after
        // teardown, which releases the cable.
        cable = owned.get();
        runtime = std::make_unique<DeviceRuntime>(test::diskFiles(), storeFile, DeviceRuntimePorts{target, view, clock, nullptr, &ble},
                                                  std::move(owned));
        profiles().withLock([](ProfileStore& store, ProfileConfig& last) {
            store.appendProfile(defaultProfile(u"Test"));
            // With lastApplied equal to the record, only a test's own edits are pending.
            last = store.selectedRecord();
        });
    }

    ConnectionMode& mode() { return runtime->mode(); }
    SharedProfiles& profiles() { return runtime->profiles(); }
    void idle() { runtime->waitUntilIdle(); }

    ProfileConfig record()
    {
        return profiles().withLock([](ProfileStore& s, ProfileConfig&) { return s.selectedRecord(); });
    }
    ProfileConfig lastApplied()
    {
        return profiles().withLock([](ProfileStore&, ProfileConfig& last) { return last; });
    }
    template <class Fn>
    void editRecord(Fn&& fn)
    {
        profiles().withLock([&](ProfileStore& s, ProfileConfig&) { fn(s.selectedRecord()); });
    }

    // Saves made for status packets are written in the background; these look once they are.
    bool saved()
    {
        profiles().flushSaves();
        return std::filesystem::exists(storeFile);
    }
    ProfileConfig storedRecord()
    {
        profiles().flushSaves();
        std::ifstream in(storeFile, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        // Reads the first record only, and needs a file that has been saved.
        return readProfileConfig(ConstBytes(bytes).subspan(store_layout::kRecords));
    }
};

// The timer calls of one job, apply or read-back alike; two jobs log the list twice.
inline const std::vector<std::string> kJobTimers{"kill Watchdog24G",      "kill Watchdog4kA",      "kill Watchdog4kB",
                                                 "set Watchdog24G 6000", "set Watchdog4kA 6000", "set Watchdog4kB 6000"};

} // namespace kestrova::test
