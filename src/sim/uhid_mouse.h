#pragma once
// The virtual mouse as kernel HID devices, through /dev/uhid: each connection that is up becomes
// the devices a real owner's computer shows (uhid_nodes.h), and the mouse answers the kernel's
// feature reads and writes and its output reports as it answers the in-process faces, and sends
// its status packets as input reports. A plug or unplug of the virtual mouse creates or destroys
// the devices, so the kernel, udev and every program see a real arrival or removal.
//
// Threads: one thread of its own reads the devices' requests and answers them; the mouse's
// observer calls (on whichever thread caused them) create, destroy and feed devices. One mutex
// guards the list of devices, held only to copy or change it.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sim/uhid_nodes.h"
#include "sim/virtual_mouse.h"

namespace kestrova {

class UhidMouse final : private MouseObserver {
public:
    // Shows what is plugged into `mouse` now at once. Check ok().
    UhidMouse(VirtualMouse& mouse, ReceiverLayout layout, std::string uhidPath = "/dev/uhid");
    // Destroys every device it made.
    ~UhidMouse() override;
    UhidMouse(const UhidMouse&) = delete;
    UhidMouse& operator=(const UhidMouse&) = delete;

    bool ok() const;
    // The first thing that went wrong (opening /dev/uhid, creating a device), or empty.
    std::string error() const;
    // The kernel devices that exist now.
    std::size_t deviceCount() const;
    // Requests the devices could not take: unknown report types, reads and writes on the wrong
    // collection. The kernel's caller got an error for each.
    int refusedRequests() const { return refused_; }

private:
    class Device;
    using DevicePtr = std::shared_ptr<Device>;

    void cablePlugged(bool plugged) override;
    void cableStatus(const DeviceStatusPacket& packet) override;
    void receiverPlugged(const ReceiverInfo& receiver, bool plugged) override;
    void receiverReport(int receiver, CollectionRole role, const std::vector<std::uint8_t>& report) override;
    void bluetoothPresence(bool up) override;

    void plug(const SimLink& link, const std::vector<UhidNode>& nodes);
    void unplug(const SimLink& link);
    void sendInput(const SimLink& link, CollectionRole role, const std::vector<std::uint8_t>& report);
    void answer(Device& device);
    void run();
    void wake() const;
    void fail(std::string what);

    VirtualMouse& mouse_;
    const ReceiverLayout layout_;
    const std::string uhidPath_;
    mutable std::mutex mutex_;
    std::vector<DevicePtr> devices_;
    std::string error_;
    std::atomic<int> refused_{0};
    std::atomic<bool> stopping_{false};
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::thread thread_;
};

} // namespace kestrova
