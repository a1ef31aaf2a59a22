/*
 * Writes the XML configuration for a private dbus-daemon and builds the command line that uses it.
 * privateBusArguments() writes the file itself, so a caller needs no separate call; folder must
 * already exist, because ofstream creates no directories.
 */
#include "support/private_bus_config.h"

#include <fstream>

namespace kestrova::test {

std::filesystem::path writePrivateBusConfig(const std::filesystem::path& folder, const std::filesystem::path& serviceFolder)
{
    const std::filesystem::path config = folder / "bus.conf";
    std::ofstream out(config);
    out << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <listen>unix:path="
        << (folder / "bus").string()
        << "</listen>\n"
           "  <auth>EXTERNAL</auth>\n";
    if (!serviceFolder.empty())
        out << "  <servicedir>" << serviceFolder.string() << "</servicedir>\n";
    out << "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
    return config;
}

std::vector<std::string> privateBusArguments(const std::filesystem::path& folder, const std::filesystem::path& serviceFolder)
{
    // --nofork keeps the daemon in the very process that was started, so signals and waits reach
    // it; --print-address=1 sends the address to standard output, where PrivateBus::restart()
    // reads it.
    return {"--config-file=" + writePrivateBusConfig(folder, serviceFolder).string(), "--nofork", "--nosyslog", "--print-address=1"};
}

} // namespace kestrova::test
