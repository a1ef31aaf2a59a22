/*
 * Builds the service's property values from the state of the connections and the battery, and
 * finds which properties differ between two such values. linksUp gathers what is up,
 * connectionState turns that into names, an active connection, a battery reading and a refusal
 * text, and changedProperties compares the result with an earlier one. The profile fields and the
 * time of the last check are not filled in here.
 */
#include "service/mouse_state.h"

#include <array>
#include <utility>

#include "page/page_sections.h"
#include "page/settings_access.h"

namespace kestrova::service {

namespace {

// These spellings go over the bus, and the client looks its values up through the same table, so a
// property needs a row here to be readable by name.
constexpr auto kNames = std::to_array<std::pair<MouseProperty, std::string_view>>({
    {MouseProperty::Connections, "Connections"},
    {MouseProperty::ActiveConnection, "ActiveConnection"},
    {MouseProperty::BatteryLevel, "BatteryLevel"},
    {MouseProperty::Charging, "Charging"},
    {MouseProperty::SettingsWritable, "SettingsWritable"},
    {MouseProperty::SettingsRefusal, "SettingsRefusal"},
    {MouseProperty::Bluetooth, "Bluetooth"},
    {MouseProperty::Profiles, "Profiles"},
    {MouseProperty::SelectedProfile, "SelectedProfile"},
    {MouseProperty::SettingsLastVerified, "SettingsLastVerified"},
});

} // namespace

std::string_view propertyName(MouseProperty property)
{
    for (const auto& [p, name] : kNames)
        if (p == property)
            return name;
    return "?";
}

std::vector<MouseProperty> changedProperties(const MouseState& a, const MouseState& b)
{
    // One row for each property, in enum order, which gives the result its order. A field of
    // MouseState without a row could change without being reported.
    const std::pair<MouseProperty, bool> differs[] = {
        {MouseProperty::Connections, a.connections != b.connections},
        {MouseProperty::ActiveConnection, a.activeConnection != b.activeConnection},
        {MouseProperty::BatteryLevel, a.batteryLevel != b.batteryLevel},
        {MouseProperty::Charging, a.charging != b.charging},
        {MouseProperty::SettingsWritable, a.settingsWritable != b.settingsWritable},
        {MouseProperty::SettingsRefusal, a.settingsRefusal != b.settingsRefusal},
        {MouseProperty::Bluetooth, a.bluetooth != b.bluetooth},
        {MouseProperty::Profiles, a.profiles != b.profiles},
        {MouseProperty::SelectedProfile, a.selectedProfile != b.selectedProfile},
        {MouseProperty::SettingsLastVerified, a.settingsLastVerified != b.settingsLastVerified},
    };
    std::vector<MouseProperty> out;
    for (const auto& [property, changed] : differs)
        if (changed)
            out.push_back(property);
    return out;
}

LinksUp linksUp(const ConnectionMode& mode, const DevicePageCore& page, DeviceDiscovery& discovery)
{
    // A receiver counts as up by its flag or by a bound slot; Bluetooth has only its flag.
    auto bound = [&](bool flag, Link kind) { return flag || !discovery.family(kind).boundSlot().empty(); };
    return {mode.wiredState == WIRED_OPEN || page.cableOpen(),
            bound(mode.receiver24Connected, Link::Receiver24),
            bound(mode.receiver4kAConnected, Link::Receiver4kA),
            bound(mode.receiver4kBConnected, Link::Receiver4kB), mode.bleConnected};
}

std::vector<std::string> connectionNames(const LinksUp& links)
{
    // The row order fixes the order of the names, so equal links always give equal lists and no
    // false change is reported.
    const std::pair<bool, Link> all[] = {{links.cable, Link::Cable},
                                         {links.receiver24, Link::Receiver24},
                                         {links.receiver4kA, Link::Receiver4kA},
                                         {links.receiver4kB, Link::Receiver4kB},
                                         {links.bluetooth, Link::Bluetooth}};
    std::vector<std::string> names;
    for (const auto& [up, link] : all)
        if (up)
            names.emplace_back(linkName(link));
    return names;
}

MouseState connectionState(const LinksUp& links, const ConnectionMode& mode, const BatteryDisplay& battery,
                           bool bluetoothReady)
{
    MouseState s;
    s.connections = connectionNames(links);
    // The transport writes through the cable, then the 2.4 GHz receiver, then Bluetooth; a 4 kHz
    // receiver only reads.
    for (const Link link : {Link::Cable, Link::Receiver24, Link::Bluetooth, Link::Receiver4kA, Link::Receiver4kB}) {
        // The first match wins, and it is judged by mode, not by links, so a receiver that is
        // merely bound is listed but not active. With Bluetooth up but not ready and receiver 4kA
        // up, Bluetooth is passed over and 4kA is named.
        if (mode.isUp(link) && (link != Link::Bluetooth || bluetoothReady)) {
            s.activeConnection = std::string(linkName(link));
            break;
        }
    }
    // With no connection the battery is ignored: charging stays false and the level -1. While
    // charging the level stays -1 too, since the label is then not Level.
    if (!s.connections.empty()) {
        s.charging = battery.label == PowerLabel::Charging;
        if (battery.label == PowerLabel::Level)
            s.batteryLevel = battery.level;
    }
    if (s.connections.empty()) {
        s.settingsRefusal = "no mouse is connected";
    } else if (settingsAccess(PageConnections::from(mode)) == SettingsAccess::ReadOnly) {
        s.settingsRefusal = "a 4 kHz receiver cannot change settings; connect the cable or the 2.4 GHz receiver";
    }
    // Derived from the text, so the flag and the reason cannot disagree.
    s.settingsWritable = s.settingsRefusal.empty();
    s.bluetooth = mode.bleConnected ? "connected" : "not connected";
    return s;
}

} // namespace kestrova::service
