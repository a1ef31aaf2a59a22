/*
 * Runs a dbus-daemon of the test's own and points DBUS_SESSION_BUS_ADDRESS at it. The constructor
 * saves the old value and calls restart(), which starts the daemon and takes the address from its
 * first line of output; the destructor puts the old value back. The two queries go through gdbus
 * --session, so they reach the bus the variable names.
 */
#include "support/private_bus.h"

#include <signal.h>
#include <stdlib.h>


#include "support/private_bus_config.h"
#include "support/run_program.h"

namespace kestrova::test {

PrivateBus::PrivateBus(const std::filesystem::path& serviceFolder) : serviceFolder_(serviceFolder)
{
    if (const char* previous = ::getenv("DBUS_SESSION_BUS_ADDRESS"))
        previous_ = previous;
    restart();
}

void PrivateBus::stop()
{
    // daemon_ must hold a process here, so a second stop() needs a restart() in between.
    daemon_->signal(SIGTERM);
    static_cast<void>(daemon_->waitForExit(std::chrono::seconds(20)));
    daemon_.reset();
}

void PrivateBus::restart()
{
    // Cleared first so that ok() is false if no address arrives within 20 seconds.
    address_.clear();
    daemon_.emplace("/usr/bin/dbus-daemon", privateBusArguments(folder_.path(), serviceFolder_));
    if (const auto line = daemon_->readLine(std::chrono::seconds(20)))
        address_ = *line;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
}

PrivateBus::~PrivateBus()
{
    if (previous_)
        ::setenv("DBUS_SESSION_BUS_ADDRESS", previous_->c_str(), 1);
    else
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

bool PrivateBus::waitForOwner(const std::string& name, std::chrono::seconds limit) const
{
    // gdbus waits on the bus's own NameOwnerChanged, bounded by its timeout.
    const ProgramResult r =
        runProgram("/usr/bin/gdbus", {"wait", "--session", "--timeout", std::to_string(limit.count()), name});
    return r.exitCode == 0;
}

std::optional<int> PrivateBus::ownerPid(const std::string& name) const
{
    const ProgramResult r = runProgram("/usr/bin/gdbus",
                                       {"call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
                                        "/org/freedesktop/DBus", "--method",
                                        "org.freedesktop.DBus.GetConnectionUnixProcessID", name});
    // "(uint32 1234,)"
    const std::size_t at = r.out.find("uint32 ");
    if (r.exitCode != 0 || at == std::string::npos)
        return std::nullopt;
    // Skips the 7 characters of "uint32 "; atoi then stops at the comma, giving 1234 for the
    // sample above.
    return std::atoi(r.out.c_str() + at + 7);
}

} // namespace kestrova::test
