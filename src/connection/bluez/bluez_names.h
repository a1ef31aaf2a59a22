#pragma once
// How the mouse's objects on the desktop's Bluetooth service are recognised and named for the
// transport: the device by its modalias, characteristics by their 16-bit UUID, and the names
// the transport filters by ("VID&02045E", "PID&0403", the device id from the address). A
// service's name carries its object path, so that a write finds the object again. No Qt here.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrova::bluez {

// The mouse's Bluetooth HID vendor (source 2, USB) and product, as the device's modalias
// begins: "usb:v045Ep0403d0001".
inline constexpr std::string_view kMouseModaliasPrefix = "usb:v045Ep0403";

bool isMouseModalias(std::string_view modalias);
// The device version from the modalias ("0001" in "usb:v045Ep0403d0001"), "0000" without one.
std::string modaliasRevision(std::string_view modalias);

// The 16-bit UUID of a 128-bit UUID on the Bluetooth base ("0000fee3-0000-1000-8000-00805f9b34fb");
// nothing for any other UUID.
std::optional<std::uint16_t> shortUuid(std::string_view uuid);

// "BTHLE\Dev_D4F1A8C2B3E0" for the address "D4:F1:A8:C2:B3:E0": the device id is its second
// '_'-separated piece.
std::string hardwareIdOf(std::string_view address);

struct MouseObject {
    std::string address;  // "D4:F1:A8:C2:B3:E0"
    std::string modalias; // "usb:v045Ep0403d0001"
};

// The name of one GATT service of the mouse: vendor, product and revision, the device id, the
// service's UUID and its object path.
std::string serviceName(const MouseObject& mouse, std::string_view serviceUuid, std::string_view objectPath);
// The object path a service name carries; nothing when the name is not one of ours.
std::optional<std::string> objectPathOfServiceName(std::string_view name);

} // namespace kestrova::bluez
