#pragma once
// What the service's mouse object shows as properties, as one value: the program takes a new
// one after every change the page shows, and the properties that differ from the last one are
// announced with PropertiesChanged.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "connection/device_discovery.h"
#include "page/device_page_core.h"
#include "protocol/connection_mode.h"

namespace kestrova::service {

struct MouseState {
    std::vector<std::string> connections; // every connection that is up, by connectionNames()
    std::string activeConnection;         // the one settings go through first; "" while none can take them
    int batteryLevel = -1;                // percent; -1 while unknown or charging
    bool charging = false;
    bool settingsWritable = false;
    std::string settingsRefusal;          // why settings cannot be written; "" when they can
    std::string bluetooth;                // "connected" or "not connected"
    std::vector<std::string> profiles;
    std::string selectedProfile;
    // When a settings check last found the mouse holding its settings (Unix time, seconds);
    // 0 while none has in this run.
    std::int64_t settingsLastVerified = 0;
    bool operator==(const MouseState&) const = default;
};

enum class MouseProperty {
    Connections,
    ActiveConnection,
    BatteryLevel,
    Charging,
    SettingsWritable,
    SettingsRefusal,
    Bluetooth,
    Profiles,
    SelectedProfile,
    SettingsLastVerified,
};

std::string_view propertyName(MouseProperty property);
// In declaration order; empty when nothing changed.
std::vector<MouseProperty> changedProperties(const MouseState& before, const MouseState& after);

// Every connection to the mouse that is up: also a receiver the page does not write through
// while the mouse charges on its cable (it is bound: the mouse was heard through it), and the
// cable while it is open though Bluetooth takes the writes.
struct LinksUp {
    bool cable = false;
    bool receiver24 = false;
    bool receiver4kA = false;
    bool receiver4kB = false;
    bool bluetooth = false;
};
LinksUp linksUp(const ConnectionMode& mode, const DevicePageCore& page, DeviceDiscovery& discovery);

// In the order kestrova-ctl has always listed them: cable, 2.4g, 4k-a, 4k-b, ble.
std::vector<std::string> connectionNames(const LinksUp& links);

// The connection state and battery part of the properties (the profiles are the caller's).
// bluetoothReady: the mouse's notifications are subscribed, so that Bluetooth takes reports.
MouseState connectionState(const LinksUp& links, const ConnectionMode& mode, const BatteryDisplay& battery,
                           bool bluetoothReady);

} // namespace kestrova::service
