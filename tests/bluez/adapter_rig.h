#pragma once
// The program's Bluetooth side over the real adapter: BluezGattPort on the stand-in's bus,
// the Bluetooth transport and the device runtime, as the main window puts them together. The
// worker pauses on a virtual clock; the test thread plays the UI thread: it fires the timers
// the page sets and hands on the device changes the port reports.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "connection/ble_presence.h"
#include "connection/ble_transport.h"
#include "connection/bluez/bluez_gatt_port.h"
#include "page/device_runtime.h"
#include "support/recording_ports.h"
#include "support/recording_target.h"
#include "support/temp_dir.h"

namespace kestrova::test {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// Tells when a read-back over Bluetooth has been answered: the page stops showing it busy.
class ReplyView final : public NullPageView {
public:
    void showBusy(WorkerJob job, bool busy) override;
    void expectReply();
    bool waitForReply(std::chrono::milliseconds limit);

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool waiting_ = false;
};

struct AdapterRig {
    AdapterRig();
    ~AdapterRig();

    // The page's start with the presence found through the port, then the subscription the
    // page makes two seconds later.
    void start();
    void fireSubscribeTimer();
    // The next device change the port reported, handed to the page as the window would.
    std::optional<DeviceChange> nextChange(std::chrono::milliseconds limit = 5s);
    // Waits for `count` notifications with data to have reached the page.
    bool waitForNotifications(std::size_t count, std::chrono::milliseconds limit = 5s);
    // Waits for a notification that `matches` to have reached the page.
    bool waitForNotification(const std::function<bool(const Bytes&)>& matches, std::chrono::milliseconds limit = 5s);
    std::vector<Bytes> notifications();

    ProfileConfig record();
    void setRecord(const ProfileConfig& record);
    void runJob(WorkerJob job);

    TempDir dir;
    VirtualClock workerClock;
    CallLog hidLog{workerClock};
    RecordingHid hid{hidLog};
    RecordingTarget target;
    ReplyView view;
    BluezGattPort port;
    std::unique_ptr<BleTransport> ble;
    std::unique_ptr<DeviceRuntime> runtime;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<DeviceChange> changes_;
    std::vector<Bytes> notifications_;
};

} // namespace kestrova::test
