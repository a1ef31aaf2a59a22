#include "cli/device_session.h"

#include <stdlib.h>

#include <thread>

#include "cli/english_texts.h"
#include "common/messages.h"
#include "connection/ble_presence.h"
#include "connection/ble_transport.h"
#include "connection/bluez/bluez_gatt_port.h"
#include "connection/device_discovery.h"
#include "page/device_runtime.h"
#include "platform/cable_module.h"
#include "platform/event_loop.h"
#include "platform/hidapi/hidraw_access.h"
#include "platform/hidapi/hidraw_collection_naming.h"
#include "platform/hidapi/hidraw_hid_api.h"
#include "protocol/device_ids.h"
#include "sim/simulated_devices.h"

namespace kestrova::cli {

namespace fs = std::filesystem;

namespace {

// The tool has no window: it only needs to know when a Bluetooth read-back has been answered.
// The answer comes on the Bluetooth thread; the loop that waits for it is woken.
class QuietPageView final : public NullPageView {
public:
    explicit QuietPageView(EventLoop& loop) : loop_(loop) {}
    std::atomic<bool> readBackBusy{false};

    void showBusy(WorkerJob job, bool busy) override
    {
        if (job != WorkerJob::ReadBack)
            return;
        readBackBusy = busy;
        loop_.invoke([] {});
    }

private:
    EventLoop& loop_;
};

// A private store, so that the tool never touches the program's profiles.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "kestrova-ctl-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        if (!path_.empty())
            fs::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

} // namespace

std::vector<std::string> connectionNames(const ConnectionMode& mode)
{
    std::vector<std::string> names;
    if (mode.wiredState == WIRED_OPEN)
        names.push_back("cable");
    if (mode.dongle24Connected)
        names.push_back("2.4g");
    if (mode.dongle4kAConnected)
        names.push_back("4k-a");
    if (mode.dongle4kBConnected)
        names.push_back("4k-b");
    if (mode.bleConnected)
        names.push_back("ble");
    return names;
}

// Declared in the order they must be built; members are destroyed in reverse, so listeners
// stop before the runtime, the runtime before the transports and devices it uses.
struct DeviceSession::Parts {
    ScratchFolder scratch;
    EventLoop loop;
    QuietPageView view{loop};
    SteadyClock clock;
    EnglishTexts texts;
    std::unique_ptr<SimulatedDevices> sim;
    std::unique_ptr<HidrawHidApi> realHid;
    HidApi* hid = nullptr;
    std::unique_ptr<BluezGattPort> bluez;
    std::unique_ptr<BleTransport> ble;
    BluetoothPresence bluetoothAtStart;
    std::atomic<DevicePageCore*> page{nullptr};
    std::unique_ptr<DeviceRuntime> runtime;
    std::unique_ptr<DeviceDiscovery> discovery;
    std::vector<std::string> accessProblems;
};

DeviceSession::DeviceSession(std::optional<std::vector<LinkKind>> simulate) : parts_(std::make_unique<Parts>())
{
    Parts& p = *parts_;
    const fs::path store = p.scratch.path() / "ms_5" / "pro.data";
    std::error_code ec;
    fs::create_directories(store.parent_path(), ec);
    auto notify = [&p](std::span<const std::uint8_t> value) {
        if (DevicePageCore* page = p.page.load())
            page->bleNotification(value);
    };
    CollectionNaming naming;
    if (simulate) {
        p.sim = std::make_unique<SimulatedDevices>(*simulate);
        p.hid = &p.sim->hidApi();
        p.ble = std::make_unique<BleTransport>(p.sim->gatt(), notify);
        p.runtime = std::make_unique<DeviceRuntime>(
            store, DeviceRuntimePorts{p.loop, p.view, p.clock, p.hid, p.ble.get(), {}}, &p.sim->cable());
    } else {
        p.realHid = std::make_unique<HidrawHidApi>();
        p.hid = p.realHid.get();
        p.hid->init();
        auto cable = std::make_unique<CableModule>();
        if (!cable->loaded())
            cable.reset();
        p.bluez = std::make_unique<BluezGattPort>();
        p.ble = std::make_unique<BleTransport>(*p.bluez, notify);
        p.runtime = std::make_unique<DeviceRuntime>(
            store, DeviceRuntimePorts{p.loop, p.view, p.clock, p.hid, p.ble.get(), {}}, std::move(cable));
        naming = hidrawCollectionNaming();
        p.accessProblems = nodeAccessProblems(*p.hid, kMouseVendorId, kMouseProductIds);
    }
    p.page = &p.runtime->page();
    p.runtime->profiles().load(p.texts);

    DevicePageCore& page = p.runtime->page();
    p.discovery = std::make_unique<DeviceDiscovery>(*p.hid, p.runtime->mode(), page, p.loop, p.view, &p.runtime->handoff(), naming);
    p.loop.setHandlers(
        [&p](unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
            if (auto word = cableMonitorWord(message, wParam, lParam))
                p.runtime->page().cableMonitorWord(*word);
            else if (message == UM_DEVICE_TABS_UPDATE)
                p.discovery->onDeviceTabsUpdate();
            else if (message == UM_QUEUE_WORKER_JOB)
                p.runtime->requestJob(jobOfParam(wParam), lParam);
        },
        [&p](unsigned id) {
            if (!p.discovery->onTimer(id))
                p.runtime->page().handleTimer(id);
        });
    p.bluetoothAtStart = bluetoothPresence(*p.hid, p.ble.get());
    page.startConnections([&p](unsigned message, std::uintptr_t w, std::intptr_t l) { p.loop.post(message, w, l); },
                          p.bluetoothAtStart.present());
    // The mouse's Bluetooth link coming and going reaches the runtime as on the program's
    // window; receivers are enumerated once, the session is short.
    if (p.bluez)
        p.bluez->start([&p](const DeviceChange& change) {
            p.loop.invoke([&p, change] { p.discovery->onDeviceChange(change); });
        });
    p.discovery->enumerateAll();
}

DeviceSession::~DeviceSession()
{
    Parts& p = *parts_;
    if (p.bluez)
        p.bluez->stop();
    p.discovery->pauseListeners();
    if (p.ble)
        p.ble->unsubscribe();
    p.page = nullptr;
    p.runtime->teardown();
}

bool DeviceSession::waitUntilReady(std::chrono::milliseconds limit)
{
    Parts& p = *parts_;
    // Over Bluetooth, reports can go out once the notifications are subscribed.
    return p.loop.runUntil(
        [&p] {
            const ConnectionMode& m = p.runtime->mode();
            const bool up = m.wiredState == WIRED_OPEN || m.dongle24Connected || m.dongle4kAConnected ||
                            m.dongle4kBConnected || m.bleConnected;
            return up && (!m.bleConnected || (p.ble && p.ble->hasRegistration()));
        },
        limit);
}

void DeviceSession::runFor(std::chrono::milliseconds duration)
{
    parts_->loop.runUntil([] { return false; }, duration);
}

const ConnectionMode& DeviceSession::mode() const { return parts_->runtime->mode(); }

BatteryDisplay DeviceSession::battery() const { return parts_->runtime->page().battery(); }

bool DeviceSession::bluetooth() const { return parts_->runtime->mode().bleConnected != 0; }

std::optional<std::string> DeviceSession::simulatorCommand(std::string_view line)
{
    if (!parts_->sim)
        return std::nullopt;
    return parts_->sim->handleCommand(line);
}

std::vector<std::string> DeviceSession::accessProblems() const { return parts_->accessProblems; }

std::string DeviceSession::bluetoothState() const
{
    const Parts& p = *parts_;
    if (p.sim)
        return p.sim->mouse().bluetoothUp() ? "on" : "off: the virtual mouse has no Bluetooth connection";
    std::string state(bluezStateText(p.bluez->state()));
    // The link is up, yet there is nothing to write the settings to.
    if (p.bluetoothAtStart.hidNode && !p.bluetoothAtStart.service)
        state += " (the mouse's Bluetooth HID node is there)";
    return state;
}

void DeviceSession::runJob(WorkerJob job)
{
    Parts& p = *parts_;
    std::atomic<bool> done{false};
    p.runtime->requestJob(job);
    // The loop keeps serving status packets and timers while the worker runs the job.
    std::thread waiter([&] {
        p.runtime->waitUntilIdle();
        done = true;
        p.loop.invoke([] {});
    });
    p.loop.runUntil([&] { return done.load(); }, std::chrono::hours(1));
    waiter.join();
}

void DeviceSession::apply(const ProfileConfig& record)
{
    Parts& p = *parts_;
    p.runtime->profiles().withLock([&](ProfileStore& store, ProfileConfig&) { store.selectedRecord() = record; });
    p.runtime->profiles().setFullApply();
    runJob(WorkerJob::Apply);
}

std::optional<ProfileConfig> DeviceSession::readBack(const ProfileConfig& into, std::chrono::milliseconds limit)
{
    Parts& p = *parts_;
    p.runtime->profiles().withLock([&](ProfileStore& store, ProfileConfig&) { store.selectedRecord() = into; });
    runJob(WorkerJob::ReadBack);
    // A Bluetooth read-back is answered later by a notification, which ends it.
    if (bluetooth() && !p.loop.runUntil([&p] { return !p.view.readBackBusy.load(); }, limit))
        return std::nullopt;
    return p.runtime->profiles().withLock([](ProfileStore& store, ProfileConfig&) { return store.selectedRecord(); });
}

} // namespace kestrova::cli
