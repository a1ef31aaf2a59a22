#pragma once
// The mouse over Bluetooth LE: reports go to its write characteristic, notifications of its
// notify characteristic go to the page. A GATT service belongs to the mouse when its path holds
// the vendor filter, the product filter and the id of a present Bluetooth device.
//
// Threads: writeReport runs on the worker; setFilters, subscribe and unsubscribe on the UI
// thread; notifications arrive on the GATT port's thread. Filters, device ids and
// registrations are guarded by one mutex, held only for copies.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "connection/gatt_port.h"
#include "connection/status_sink.h"
#include "protocol/ble_link.h"

namespace kestrova {

inline constexpr std::size_t kLargestBleReport = 996;
inline constexpr std::size_t kBleDeviceIdCapacity = 100;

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
    // Uses the device ids of the last subscribe.
    bool writeReport(std::span<const std::uint8_t> report) override;
    void setFilters(const std::string& vendor, const std::string& product) override;
    bool hasRegistration() const override;
    bool mouseServiceFound() override;
    // Refreshes the device ids, then subscribes to every notifiable 0xFEE4 characteristic of
    // every matching service. Subscriptions made before are ended first.
    void subscribe() override;
    // Ends every subscription.
    void unsubscribe() override;

    // Rebuilds the ids of the present Bluetooth devices.
    void refreshDeviceIds();
    std::vector<std::string> deviceIds() const;

private:
    struct Filters {
        std::string vendor;
        std::string product;
        std::vector<std::string> deviceIds;
    };

    Filters filters() const;
    std::vector<std::string> presentDeviceIds();
    // The mouse's services; none (and no GATT call) while a filter is empty.
    std::vector<GattService> matchingServices(const Filters& filters);
    void notification(std::span<const std::uint8_t> value);

    GattPort& gatt_;
    NotificationHandler onNotification_;
    mutable std::mutex mutex_;
    std::string vendorFilter_;
    std::string productFilter_;
    std::vector<std::string> deviceIds_;
    std::vector<int> registrations_;
};

} // namespace kestrova
