#pragma once
// The virtual mouse over Bluetooth LE as the GATT port shows it: one paired device, and while
// it is connected one service with the write characteristic 0xFEE3 and the notify
// characteristic 0xFEE4.

#include <map>
#include <mutex>

#include "connection/gatt_port.h"
#include "sim/virtual_mouse.h"

namespace kestrova {

class SimGatt final : public GattPort, private MouseObserver {
public:
    explicit SimGatt(VirtualMouse& mouse);
    ~SimGatt() override;
    SimGatt(const SimGatt&) = delete;
    SimGatt& operator=(const SimGatt&) = delete;

    std::vector<BluetoothDeviceInfo> devices() override;
    std::vector<GattService> services() override;
    bool write(const std::string& servicePath, std::uint16_t uuid, std::span<const std::uint8_t> value) override;
    int subscribe(const std::string& servicePath, std::uint16_t uuid, Notification callback) override;
    void unsubscribe(int registration) override;

    std::size_t subscriptions() const;

private:
    void bluetoothPresence(bool up) override;
    void bluetoothNotification(const std::vector<std::uint8_t>& value) override;

    VirtualMouse& mouse_;
    mutable std::mutex mutex_;
    std::map<int, Notification> subscriptions_;
    int nextRegistration_ = 1;
};

} // namespace kestrova
