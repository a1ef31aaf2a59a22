#pragma once
// The mouse as the device commands use it, one of two ways: the tool opens it itself (the
// direct path, a DeviceSession), or the running program, which owns it, does the work for the
// tool over its session service. The commands print the same either way.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/device_session.h"
#include "service/service_client.h"

namespace kestrova::cli {

class MouseSession {
public:
    virtual ~MouseSession() = default;

    // Which way the tool reaches the mouse, for status.
    virtual std::string_view path() const = 0;
    virtual std::vector<std::string> connections() = 0;
    // The battery the page shows; waits a little for a first report where the tool listens itself.
    virtual BatteryDisplay battery() = 0;
    virtual std::string bluetoothState() = 0;
    virtual bool bluetooth() = 0;
    virtual bool writesOverBluetooth() = 0;
    // A full apply of record, read from file; nothing when the job did not end in time.
    virtual std::optional<ApplyResult> apply(const ProfileConfig& record, const std::string& file) = 0;
    // The mouse's settings read into `into`; nothing when the job did not end in time.
    virtual std::optional<DeviceSession::ReadBack> readBack(const ProfileConfig& into,
                                                            std::chrono::milliseconds bleReplyLimit) = 0;

protected:
    MouseSession() = default;
    MouseSession(const MouseSession&) = default;
    MouseSession& operator=(const MouseSession&) = default;
};

// The tool's own session on the mouse.
std::unique_ptr<MouseSession> directSession(std::unique_ptr<DeviceSession> session);
// The running program's, over its service.
std::unique_ptr<MouseSession> programSession(service::ServiceClient client);

} // namespace kestrova::cli
