#pragma once
// The virtual mouse on its cable, as the cable module offers it: plug state, feature reports,
// and the monitor messages for arrival, removal and status packets.

#include <mutex>

#include "protocol/cable_library.h"
#include "sim/virtual_mouse.h"

namespace kestrova {

class SimCable final : public CableLibrary, private MouseObserver {
public:
    explicit SimCable(VirtualMouse& mouse);
    ~SimCable() override;
    SimCable(const SimCable&) = delete;
    SimCable& operator=(const SimCable&) = delete;

    void setVidPid(int vendorId, int productId) override;
    void openDevMonitor(CableMonitorCallback post) override;
    void closeDevMonitor() override;
    bool openFeatureDevice() override;
    void closeFeatureDevice() override;
    int setFeature(std::span<const std::uint8_t> report) override;
    int getFeature(std::span<std::uint8_t> buffer) override;

    bool featureDeviceOpen() const;

private:
    void cablePlugged(bool plugged) override;
    void cableStatus(const DeviceStatusPacket& packet) override;
    bool looksForCable() const;

    VirtualMouse& mouse_;
    mutable std::mutex mutex_;
    int vendorId_ = 0;
    int productId_ = 0;
    CableMonitorCallback post_;
    bool open_ = false;
};

} // namespace kestrova
