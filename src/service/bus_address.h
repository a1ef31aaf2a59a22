#pragma once
// Where a session bus listens, from its D-Bus address ("unix:path=/run/user/1000/bus,guid=..."),
// so that the program can see a bus come back at the same place after the one it had went away.

#include <optional>
#include <string>
#include <string_view>

namespace kestrova::service {

// The socket path of the address's first unix:path= entry (its %-escapes undone); nothing for
// an address without one (an abstract socket, TCP), whose next bus would listen elsewhere.
std::optional<std::string> socketPathOf(std::string_view address);

// "unix:path=PATH", its value escaped as addresses want it.
std::string unixPathAddress(std::string_view path);

} // namespace kestrova::service
