#pragma once
// The mouse over Bluetooth LE: reports go to its write characteristic, notifications of its
// notify characteristic go to the page. A GATT service belongs to the mouse when its device has
// the filter's vendor and product and is one of the present Bluetooth devices.
//
// Threads: writeReport runs on the worker; setFilter, subscribe and unsubscribe on the UI
// thread; notifications arrive on the GATT port's thread. The filter, device addresses and
// registrations are guarded by one mutex, held only for copies.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "connection/gatt_port.h"
#include "connection/status_sink.h"
#include "protocol/ble_link.h"

namespace kestrova {

inline constexpr std::size_t kLargestBleReport = 996;
inline constexpr std::size_t kBleDeviceCapacity = 100;

class BleTransport final : public BleLink {
public:
    // Where notifications with data go: the page's Bluetooth notification entry. A function
    // rather than the page itself, because the page is built with this transport in hand.
    using NotificationHandler = std::function<void(std::span<const std::uint8_t> value)>;

    BleTransport(GattPort& gatt, NotificationHandler onNotification);
    // Notifications with data go to sink.bleNotification.
    BleTransport(GattPort& gatt, StatusSink& sink);
    // Ends every subscription, so that no notification reaches a transport that is gone.
    ~BleTransport() override;
    BleTransport(const BleTransport&) = delete;
    BleTransport& operator=(const BleTransport&) = delete;

    // True when one write to a writable 0xFEE3 characteristic of a matching service succeeded.
    // Uses the device addresses of the last subscribe.
    bool writeReport(std::span<const std::uint8_t> report) override;
    void setFilter(std::optional<BleDeviceFilter> filter) override;
    bool hasRegistration() const override;
    bool mouseServiceFound() override;
    // Refreshes the device addresses, then subscribes to every notifiable 0xFEE4 characteristic of
    // every matching service. Subscriptions made before are ended first.
    void subscribe() override;
    // Ends every subscription.
    void unsubscribe() override;

    // Rebuilds the addresses of the present Bluetooth devices.
    void refreshDeviceAddresses();
    std::vector<std::string> deviceAddresses() const;

private:
    struct Filters {
        std::optional<BleDeviceFilter> ids;
        std::vector<std::string> deviceAddresses;
    };

    Filters filters() const;
    std::vector<std::string> presentDeviceAddresses();
    // The mouse's services; none (and no GATT call) without a filter.
    std::vector<GattService> matchingServices(const Filters& filters);
    void notification(std::span<const std::uint8_t> value);

    GattPort& gatt_;
    NotificationHandler onNotification_;
    mutable std::mutex mutex_;
    std::optional<BleDeviceFilter> filter_;
    std::vector<std::string> deviceAddresses_;
    std::vector<int> registrations_;
};

} // namespace kestrova
