#include "connection/device_discovery.h"

#include "common/messages.h"
#include "protocol/device_ids.h"

namespace kestrova {

namespace {

// The 4 kHz receiver's companion chip; its arrival, not the receiver's own, starts the rescan.
constexpr std::uint16_t kCompanionVendorId = 0x331A;
constexpr std::uint16_t kCompanionProductId = 0x5043;

// A receiver's USB device or one of its collections; never the mouse's Bluetooth node.
bool isReceiver(const DeviceChange& change, std::uint16_t product)
{
    return change.bus != kBusBluetooth && change.is(kMouseVendorId, product);
}

} // namespace

DeviceDiscovery::DeviceDiscovery(HidApi& hid, ConnectionMode& mode, StatusSink& sink, MessageTarget& target,
                                 PageView& view, InputHandoff* handoff)
    : services_{hid, mode, sink, target, view, pauseListeners_, handoff},
      receiver24_(Link::Receiver24, services_), receiver4kA_(Link::Receiver4kA, services_),
      receiver4kB_(Link::Receiver4kB, services_)
{
}

void DeviceDiscovery::enumerateAll()
{
    receiver24_.enumerate();
    receiver4kA_.enumerate();
    receiver4kB_.enumerate();
}

bool DeviceDiscovery::onDeviceChange(const DeviceChange& change)
{
    services_.sink.bleDeviceChange(change);
    if (change.event == DeviceEvent::Arrival) {
        // One plug-in announces every interface of the receiver; restarting the timer makes
        // them one rescan after the last.
        if (isReceiver(change, kReceiver24ProductId)) {
            services_.target.killTimer(TimerId::Rescan24G);
            services_.target.setTimer(TimerId::Rescan24G, kRescanDelayMs);
        }
        if (change.is(kCompanionVendorId, kCompanionProductId)) {
            services_.target.killTimer(TimerId::Rescan4k);
            services_.target.setTimer(TimerId::Rescan4k, kRescanDelayMs);
        }
    } else {
        removal(change);
    }
    return true;
}

void DeviceDiscovery::removal(const DeviceChange& change)
{
    if (isReceiver(change, kReceiver24ProductId)) {
        if (receiver24_.removeCollection(change.node))
            services_.sink.switch24(false);
    }
    // Family B has no removal handling: its watchdog ends its connection.
    if (isReceiver(change, kReceiver4kProductId)) {
        if (receiver4kA_.removeCollection(change.node) && services_.mode.receiver4kAConnected.load())
            services_.sink.set4kConnected(Link::Receiver4kA, false);
    }
}

bool DeviceDiscovery::onTimer(TimerId id)
{
    if (id == TimerId::Rescan24G) {
        services_.target.killTimer(id);
        receiver24_.enumerate();
        return true;
    }
    if (id == TimerId::Rescan4k) {
        services_.target.killTimer(id);
        receiver4kA_.enumerate();
        receiver4kB_.enumerate();
        return true;
    }
    return false;
}

void DeviceDiscovery::onDeviceTabsUpdate() { services_.view.showDeviceArea(services_.mode.anyConnected.load()); }

void DeviceDiscovery::pauseListeners()
{
    pauseListeners_.store(1);
    // A pass already under way still calls the page; it must be over before the page goes.
    receiver24_.stopListeners();
    receiver4kA_.stopListeners();
    receiver4kB_.stopListeners();
}

ReceiverFamily& DeviceDiscovery::family(Link kind)
{
    if (kind == Link::Receiver4kA)
        return receiver4kA_;
    if (kind == Link::Receiver4kB)
        return receiver4kB_;
    return receiver24_;
}

void DeviceDiscovery::runListenerPasses()
{
    for (ReceiverFamily* f : {&receiver24_, &receiver4kA_, &receiver4kB_})
        for (std::size_t i = 0; i < f->listenerCount(); ++i)
            f->readPass(i);
}

} // namespace kestrova
