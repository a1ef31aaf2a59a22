#pragma once
// What the service's mouse object shows as properties, as one value: the program takes a new
// one after every change the page shows, and the properties that differ from the last one are
// announced with PropertiesChanged.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "page/device_page_core.h"
#include "protocol/connection_mode.h"

namespace kestrova::service {

struct MouseState {
    std::vector<std::string> connections; // every connection that is up, by connectionNames()
    std::string activeConnection;         // the one settings go through first; "" with none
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

// The connections that are up, in the order kestrova-ctl has always listed them: cable, 2.4g,
// 4k-a, 4k-b, ble.
std::vector<std::string> connectionNames(const ConnectionMode& mode);

// The connection state and battery part of the properties (the profiles are the caller's).
MouseState connectionState(const ConnectionMode& mode, const BatteryDisplay& battery);

} // namespace kestrova::service
