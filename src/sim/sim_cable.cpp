/*
 * Presents the virtual mouse's cable as a feature-report device with a monitor callback. Feature
 * writes and reads pass through to the mouse while the device is open; the other way, the mouse's
 * observer calls become messages for the callback. The vendor and product ids must be set first:
 * with other ids the device does not open and no plug or status message goes out. One mutex guards
 * ids, callback and open flag, and it is free whenever the mouse or the callback is called.
 */
#include "sim/sim_cable.h"

#include <algorithm>

namespace kestrova {

SimCable::SimCable(VirtualMouse& mouse) : mouse_(mouse) { mouse_.addObserver(*this); }

SimCable::~SimCable() { mouse_.removeObserver(*this); }

// Reads the ids without locking, so the caller must hold mutex_.
bool SimCable::looksForCable() const { return vendorId_ == kMouseVendorId && productId_ == kCableProductId; }

void SimCable::setVidPid(int vendorId, int productId)
{
    std::lock_guard lock(mutex_);
    vendorId_ = vendorId;
    productId_ = productId;
}

void SimCable::openDevMonitor(CableMonitorCallback post)
{
    std::lock_guard lock(mutex_);
    post_ = std::move(post);
}

void SimCable::closeDevMonitor()
{
    std::lock_guard lock(mutex_);
    post_ = nullptr;
}

bool SimCable::openFeatureDevice()
{
    // Asked before locking, so that the mouse is not called under mutex_, which the observer calls
    // below take too.
    const bool plugged = mouse_.cablePlugged();
    std::lock_guard lock(mutex_);
    open_ = plugged && looksForCable();
    return open_;
}

void SimCable::closeFeatureDevice()
{
    std::lock_guard lock(mutex_);
    open_ = false;
}

bool SimCable::featureDeviceOpen() const
{
    std::lock_guard lock(mutex_);
    return open_;
}

int SimCable::setFeature(std::span<const std::uint8_t> report)
{
    if (!featureDeviceOpen() || report.empty())
        return kTransferFailed;
    return mouse_.deliver(SimLink{Link::Cable, -1}, report) ? static_cast<int>(report.size()) : kTransferFailed;
}

int SimCable::getFeature(std::span<std::uint8_t> buffer)
{
    if (!featureDeviceOpen() || buffer.empty())
        return kTransferFailed;
    const auto reply = mouse_.featureRead(SimLink{Link::Cable, -1}, buffer[0]);
    if (!reply)
        return kTransferFailed;
    const std::size_t n = std::min(reply->size(), buffer.size());
    std::copy_n(reply->begin(), n, buffer.begin());
    return static_cast<int>(n);
}

void SimCable::cablePlugged(bool plugged)
{
    CableMonitorCallback post;
    {
        std::lock_guard lock(mutex_);
        if (!plugged)
            open_ = false; // the device behind the handle is gone; an arrival must open it again
        if (!looksForCable())
            return;
        post = post_;
    }
    if (post)
        post(message::CablePlug{plugged});
}

void SimCable::cableStatus(const DeviceStatusPacket& packet)
{
    CableMonitorCallback post;
    {
        std::lock_guard lock(mutex_);
        if (!looksForCable())
            return;
        post = post_;
    }
    // Both pairs are packed high byte first: code 2 with type 1 becomes 0x0201.
    if (post)
        post(message::CableStatus{static_cast<std::uint16_t>(packet.code * 256 + packet.type),
                                  static_cast<std::uint16_t>(packet.level * 256 + packet.value)});
}

} // namespace kestrova
