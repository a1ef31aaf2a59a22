#pragma once
// A private session bus (dbus-daemon) for the processes a test starts, with a configuration of
// its own: it starts nothing the machine has installed, only what the one service folder given
// holds. The address is set as the test process's DBUS_SESSION_BUS_ADDRESS, so every program it
// starts uses this bus.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace kestrova::test {

class PrivateBus {
public:
    explicit PrivateBus(const std::filesystem::path& serviceFolder = {});
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool ok() const { return !address_.empty(); }
    const std::string& address() const { return address_; }
    // Ends the bus's daemon (by its pid), as a session's bus that goes away.
    void stop();
    // A new bus at the same place; its address, which differs in its guid, is set again.
    void restart();

    // Waits (bounded) until name has an owner on the bus.
    bool waitForOwner(const std::string& name, std::chrono::seconds limit = std::chrono::seconds(20)) const;
    // The process that owns name; nothing when no one does.
    std::optional<int> ownerPid(const std::string& name) const;

private:
    TempDir folder_;
    std::filesystem::path serviceFolder_;
    std::optional<ChildProcess> daemon_;
    std::string address_;
    std::optional<std::string> previous_;
};

} // namespace kestrova::test
