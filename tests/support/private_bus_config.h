#pragma once
// The configuration of a private bus (dbus-daemon) that a test starts: a bus that listens on a
// socket in a folder of the test's own, lets every local client connect, talk and own names, and
// names no service folder. The daemon's own session configuration lists the machine's service
// folders, so a call to a name no one owns would start whatever the machine has installed for
// it (a notification daemon, say); on this bus such a call fails, as the test expects.

#include <filesystem>
#include <string>
#include <vector>

namespace kestrova::test {

// Writes bus.conf into folder; the bus's socket is folder/bus. serviceFolder, when not empty, is
// the one folder of activation files the bus reads (a test of activation points it at its own).
std::filesystem::path writePrivateBusConfig(const std::filesystem::path& folder,
                                            const std::filesystem::path& serviceFolder = {});

// dbus-daemon's arguments for the configuration in folder: in the foreground, printing its
// address once it listens.
std::vector<std::string> privateBusArguments(const std::filesystem::path& folder,
                                             const std::filesystem::path& serviceFolder = {});

} // namespace kestrova::test
