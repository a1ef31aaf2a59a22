/*
 * Turns the --simulate value into a list of connections and builds the virtual mouse with them.
 * Parsing ends at the first bad name and then returns an error with no connections. The
 * constructor sets the waiting mode and attaches the connections before the pump starts, and the
 * destructor unhooks the pump from the mouse first.
 */
#include "sim/simulated_devices.h"

#include <algorithm>

namespace kestrova {

namespace {

constexpr Link kAllConnections[] = {Link::Cable, Link::Receiver24, Link::Receiver4kA,
                                        Link::Receiver4kB, Link::Bluetooth};

std::string_view trimmed(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return {};
    // A non-blank character exists here, so the second search cannot fail: " ble " has start 1 and
    // last 3, giving length 3.
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

std::optional<Link> connectionNamed(std::string_view name)
{
    for (Link kind : kAllConnections)
        if (linkName(kind) == name)
            return kind;
    return std::nullopt;
}

SimulateOption refused(std::string why)
{
    return SimulateOption{{},
                          "--simulate: " + std::move(why) + " (use cable, 2.4g, 4k-a, 4k-b or ble, comma-separated)"};
}

} // namespace

SimulateOption parseSimulateOption(std::string_view value)
{
    // Only a wholly blank value gets the default. "cable," is refused, because a comma must have a
    // name on both sides.
    if (trimmed(value).empty())
        return SimulateOption{{Link::Receiver24}, {}};
    SimulateOption option;
    std::size_t at = 0;
    for (;;) {
        const std::size_t comma = value.find(',', at);
        const std::string_view name =
            trimmed(value.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at));
        if (name.empty())
            return refused("empty connection name in \"" + std::string(value) + "\"");
        const auto kind = connectionNamed(name);
        if (!kind)
            return refused("unknown connection \"" + std::string(name) + "\"");
        const bool repeated = std::find(option.connections.begin(), option.connections.end(), *kind) !=
                              option.connections.end();
        if (isReceiver(*kind) || !repeated)
            option.connections.push_back(*kind);
        if (comma == std::string_view::npos)
            return option;
        at = comma + 1;
    }
}

SimulatedDevices::SimulatedDevices(const std::vector<Link>& connections, SimTiming timing)
{
    if (timing == SimTiming::RealTime)
        hid_.setWaiting(SimWaiting::RealTime);
    mouse_.setBatteryInterval(kSimulatedBatteryInterval);
    for (Link kind : connections) {
        if (kind == Link::Cable)
            mouse_.plugCable(true);
        else if (kind == Link::Bluetooth)
            mouse_.setBluetooth(true);
        else
            mouse_.addReceiver(kind);
    }
    if (timing == SimTiming::RealTime) {
        pump_.emplace(clock_);
        // The callback dereferences pump_, so it is set after emplace() and cleared in the
        // destructor's body, before pump_ is destroyed.
        mouse_.setCatchUp([this] { pump_->catchUp(); });
    }
}

SimulatedDevices::~SimulatedDevices() { mouse_.setCatchUp({}); }

} // namespace kestrova
