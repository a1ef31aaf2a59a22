#pragma once
// The mouse over the desktop's Bluetooth service (BlueZ on the system bus): the GATT port the
// Bluetooth transport writes through and subscribes with, and the arrivals and removals of the
// mouse's Bluetooth connection as device changes.
//
// The bus is the one DBUS_SYSTEM_BUS_ADDRESS names, else the system bus. A missing bus, a
// missing service or an adapter that is off are no errors: the port then lists nothing, every
// write fails at once, and state() says why.
//
// Threads: the bus signals (notifications, device changes) are taken on a thread of the port's
// own and the callbacks run there; every other call may come from any thread and waits at most
// kGattWriteTimeout or kBluezCallTimeout. Needs a QCoreApplication in the process: without
// one the port stays off the bus.

#include <chrono>
#include <memory>
#include <string_view>

#include "connection/device_events.h"
#include "connection/gatt_port.h"

namespace kestrova {

// Listing objects and starting or stopping notifications.
inline constexpr std::chrono::milliseconds kBluezCallTimeout{1000};

// Why the mouse can or cannot be reached over Bluetooth, in the order it is found out.
enum class BluezState {
    NoSystemBus,
    NoBluetoothService,
    NoAdapter,
    AdapterOff,
    MouseNotPaired,
    MouseNotConnected,
    ServicesNotResolved,
    NoMouseService,
    Ready,
};

// One line for the user: what stands in the way, or that Bluetooth is ready.
std::string_view bluezStateText(BluezState state);

class BluezGattPort final : public GattPort, public DeviceEvents {
public:
    BluezGattPort();
    ~BluezGattPort() override;
    BluezGattPort(const BluezGattPort&) = delete;
    BluezGattPort& operator=(const BluezGattPort&) = delete;

    // The mouse's devices: connected with their services resolved, or marked disconnected.
    std::vector<BluetoothDeviceInfo> devices() override;
    // The GATT services of the mouse's usable devices, with their characteristics.
    std::vector<GattService> services() override;
    // A write request with the value; false on an error reply or when no answer came in time.
    bool write(const std::string& servicePath, std::uint16_t uuid, std::span<const std::uint8_t> value) override;
    int subscribe(const std::string& servicePath, std::uint16_t uuid, Notification callback) override;
    // Waits for a notification being delivered to end, so the callback is not called afterwards.
    void unsubscribe(int registration) override;

    bool start(Handler handler) override;
    void stop() override;

    BluezState state();

private:
    struct Bus;
    std::unique_ptr<Bus> bus_;
};

} // namespace kestrova
