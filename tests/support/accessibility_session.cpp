#include "support/accessibility_session.h"

#include "support/private_bus_config.h"
#include "support/run_program.h"

namespace kestrova::test {

namespace fs = std::filesystem;

namespace {

constexpr char kRegistryName[] = "org.a11y.atspi.Registry";
constexpr char kServiceName[] = "org.a11y.Bus";
constexpr auto kStartLimit = std::chrono::seconds(20);

} // namespace

AccessibilitySession::AccessibilitySession(const fs::path& folder) : folder_(folder)
{
    fs::create_directories(folder_ / "home");
    if (!session_.ok()) {
        problem_ = "the session bus did not start";
        return;
    }
    // The bus's first output line is taken as its address. No line within the limit leaves
    // address_ empty, which counts as a failed start.
    bus_.emplace("/usr/bin/dbus-daemon", privateBusArguments(folder_));
    if (const std::optional<std::string> line = bus_->readLine(kStartLimit))
        address_ = *line;
    if (address_.empty()) {
        problem_ = "the accessibility bus did not start";
        return;
    }
    // The registry finds its bus through the variable. The programs ask the session bus: a Qt 6.4
    // program given the variable connects before it listens for the connection, and never
    // serves its windows.
    registry_.emplace("/usr/bin/env", helper("/usr/libexec/at-spi2-registryd", {}));
    const std::string limit = std::to_string(kStartLimit.count());
    const ProgramResult registered =
        runProgram("/usr/bin/gdbus", {"wait", "--address", address_, "--timeout", limit, kRegistryName});
    if (registered.exitCode != 0) {
        problem_ = "the accessibility registry did not start: " + registered.err;
        return;
    }
    const std::string parameters = "{\"address\": \"" + address_ + "\"}";
    standIn_.emplace("/usr/bin/env", helper("/usr/bin/python3", {"-m", "dbusmock", "--template",
                                                                  KESTROVA_ACCESSIBILITY_STAND_IN, "--parameters", parameters}));
    if (!session_.waitForOwner(kServiceName, kStartLimit))
        problem_ = "the accessibility service did not start";
}

// Builds the arguments for env: the assignments must precede the program, whose own arguments come
// last. address_ is read here, so it has to be set before the call.
std::vector<std::string> AccessibilitySession::helper(const std::string& program, std::vector<std::string> args) const
{
    std::vector<std::string> all{"HOME=" + (folder_ / "home").string(), "AT_SPI_BUS_ADDRESS=" + address_, program};
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

} // namespace kestrova::test
