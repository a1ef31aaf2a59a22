#pragma once
// The mouse as kestrova-ctl reaches it: the same runtime the program uses (transport, status
// handling, receivers and their listeners, the worker), driven by a GUI-less event loop, over
// the real adapters or over the virtual mouse in this process.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "page/device_page_core.h"
#include "protocol/job_results.h"
#include "protocol/profile_config.h"
#include "sim/sim_link.h"

namespace kestrova::cli {

class DeviceSession {
public:
    // simulate: the connections of a virtual mouse to run against; nothing means the hardware.
    explicit DeviceSession(std::optional<std::vector<Link>> simulate);
    ~DeviceSession();
    DeviceSession(const DeviceSession&) = delete;
    DeviceSession& operator=(const DeviceSession&) = delete;

    // Waits until a connection is up and can take reports; false when none came in time.
    bool waitUntilReady(std::chrono::milliseconds limit);
    // Lets status packets come in for a while (battery, for instance).
    void runFor(std::chrono::milliseconds duration);

    const ConnectionMode& mode() const;
    // Every connection to the mouse that is up, in the order the transport prefers them: also a
    // receiver the page does not write through while the mouse charges on its cable, and the
    // cable while Bluetooth takes the writes.
    std::vector<std::string> connectionNames() const;
    // Lets a cable that is settling open and plugged receivers hear from the mouse, so that
    // connectionNames names them; at most limit.
    void waitForConnectionsToSettle(std::chrono::milliseconds limit);
    // Lets the mouse report its battery level when the page shows none yet; at most limit.
    void waitForBatteryLevel(std::chrono::milliseconds limit);
    BatteryDisplay battery() const;
    bool bluetooth() const;
    // Settings would go over Bluetooth: neither the cable nor a 2.4 GHz receiver is up.
    bool writesOverBluetooth() const;
    // A line of the virtual mouse's control protocol ("fault fail-writes 5"); its answer, or
    // nothing when this session runs on the hardware.
    std::optional<std::string> simulatorCommand(std::string_view line);
    // Why the hardware could not be used (hidraw permissions), for the "no mouse" message.
    std::vector<std::string> accessProblems() const;
    // One line on Bluetooth: "on", or "off: " and why not.
    std::string bluetoothState() const;

    // A full apply of the record: what reached the mouse and what did not. Nothing when the job
    // did not end within the time its retries can take.
    std::optional<ApplyResult> apply(const ProfileConfig& record);

    struct ReadBack {
        ReadBackResult result;
        ProfileConfig record; // `into` with what the mouse reported
    };
    // The mouse's settings read back into `into` (fields the read-back does not carry keep
    // their values). Over Bluetooth the reply may take up to bleReplyLimit. Nothing when the
    // job did not end in time.
    std::optional<ReadBack> readBack(const ProfileConfig& into, std::chrono::milliseconds bleReplyLimit);

private:
    struct Parts;
    // False when the job did not end within limit.
    bool runJob(WorkerJob job, std::chrono::milliseconds limit);
    std::unique_ptr<Parts> parts_;
};

} // namespace kestrova::cli
