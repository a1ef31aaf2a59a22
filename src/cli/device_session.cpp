#include "cli/device_session.h"

#include <stdlib.h>

#include <mutex>
#include <thread>

#include "backend/device_backend.h"
#include "cli/english_texts.h"
#include "common/messages.h"
#include "connection/ble_presence.h"
#include "connection/ble_transport.h"
#include "connection/device_discovery.h"
#include "page/device_runtime.h"
#include "page/windowless_delivery.h"
#include "platform/event_loop.h"
#include "platform/platform_store_files.h"
#include "platform/scratch_folder.h"
#include "protocol/job_time_limits.h"
#include "service/mouse_state.h"

namespace kestrova::cli {

namespace fs = std::filesystem;

namespace {

// The tool has no window: it only takes the jobs' results, which arrive on the worker thread
// (over Bluetooth, the read-back's on the Bluetooth thread); the loop that waits for them is
// woken.
class ResultView final : public NullPageView {
public:
    explicit ResultView(EventLoop& loop) : loop_(loop) {}

    void applyEnded(const ApplyResult& result) override
    {
        {
            std::lock_guard lock(mutex_);
            apply_ = result;
        }
        loop_.invoke([] {});
    }
    void readBackEnded(const ReadBackResult& result) override
    {
        {
            std::lock_guard lock(mutex_);
            readBack_ = result;
        }
        loop_.invoke([] {});
    }
    void clear()
    {
        std::lock_guard lock(mutex_);
        apply_.reset();
        readBack_.reset();
    }
    std::optional<ApplyResult> apply() const
    {
        std::lock_guard lock(mutex_);
        return apply_;
    }
    std::optional<ReadBackResult> readBack() const
    {
        std::lock_guard lock(mutex_);
        return readBack_;
    }

private:
    EventLoop& loop_;
    mutable std::mutex mutex_;
    std::optional<ApplyResult> apply_;
    std::optional<ReadBackResult> readBack_;
};

} // namespace

// Declared in the order they must be built; members are destroyed in reverse, so listeners
// stop before the runtime, the runtime before the transports and devices it uses.
struct DeviceSession::Parts {
    PlatformStoreFiles files;
    // A private store, so that the tool never touches the program's profiles; gone even when
    // the command is interrupted.
    ScratchFolder scratch{"kestrova-ctl-"};
    EventLoop loop;
    ResultView view{loop};
    SteadyClock clock;
    EnglishTexts texts;
    std::unique_ptr<DeviceBackend> backend;
    // The virtual mouse; null on the hardware.
    SimulatedDevices* sim = nullptr;
    HidApi* hid = nullptr;
    std::unique_ptr<BleTransport> ble;
    BluetoothPresence bluetoothAtStart;
    std::atomic<DevicePageCore*> page{nullptr};
    std::unique_ptr<DeviceRuntime> runtime;
    std::unique_ptr<DeviceDiscovery> discovery;
    // Plug and unplug (and the mouse's Bluetooth link coming and going), so that a device that
    // goes away during a job ends it at once.
    DeviceEvents* events = nullptr;
};

DeviceSession::DeviceSession(std::optional<std::vector<Link>> simulate) : parts_(std::make_unique<Parts>())
{
    Parts& p = *parts_;
    const fs::path store = p.scratch.path() / "ms_5" / "pro.data";
    std::error_code ec;
    fs::create_directories(store.parent_path(), ec);
    auto notify = [&p](std::span<const std::uint8_t> value) {
        if (DevicePageCore* page = p.page.load())
            page->bleNotification(value);
    };
    // The tool's virtual mouse has no control socket: its --sim lines drive it in this process.
    p.backend = simulate ? DeviceBackend::simulated(*simulate, SimTiming::RealTime, DeviceBackend::ControlSocket::None)
                         : DeviceBackend::hardware();
    p.sim = p.backend->simulation();
    p.hid = &p.backend->hid();
    p.hid->init();
    if (GattPort* gatt = p.backend->gatt())
        p.ble = std::make_unique<BleTransport>(*gatt, notify);
    p.runtime = p.backend->makeRuntime(p.files, store, DeviceRuntimePorts{p.loop, p.view, p.clock, p.hid, p.ble.get(), {}});
    p.events = p.backend->deviceEvents();
    p.page = &p.runtime->page();
    p.runtime->profiles().load(p.texts);
    // The tool starts from a scratch store: it knows nothing of what the mouse holds.
    p.runtime->profiles().forgetMouseState();

    DevicePageCore& page = p.runtime->page();
    p.discovery =
        std::make_unique<DeviceDiscovery>(*p.hid, p.runtime->mode(), page, p.loop, p.view, &p.runtime->handoff());
    p.loop.setHandlers([&p](const Message& message) { deliverWithoutWindow(message, *p.runtime, *p.discovery); },
                       [&p](TimerId id) { fireWithoutWindow(id, *p.runtime, *p.discovery); });
    // Changes arrive on the monitor's thread; discovery runs on the loop's. Without a monitor
    // the tool still works with what is plugged in at the start.
    if (p.events && !p.events->start([&p](const DeviceChange& change) {
            p.loop.invoke([&p, change] { p.discovery->onDeviceChange(change); });
        }))
        p.events = nullptr;
    p.bluetoothAtStart = bluetoothPresence(*p.hid, p.ble.get());
    page.startConnections([&p](const CableEvent& event) { postCableEvent(p.loop, event); },
                          p.bluetoothAtStart.present());
    // Receivers are enumerated once, the session is short.
    p.discovery->enumerateAll();
}

DeviceSession::~DeviceSession()
{
    Parts& p = *parts_;
    if (p.events)
        p.events->stop();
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
            const bool up = m.wiredState == WIRED_OPEN || m.receiver24Connected || m.receiver4kAConnected ||
                            m.receiver4kBConnected || m.bleConnected;
            return up && (!m.bleConnected || (p.ble && p.ble->hasRegistration()));
        },
        limit);
}

void DeviceSession::runFor(std::chrono::milliseconds duration)
{
    parts_->loop.runUntil([] { return false; }, duration);
}

const ConnectionMode& DeviceSession::mode() const { return parts_->runtime->mode(); }

std::vector<std::string> DeviceSession::connectionNames() const
{
    const Parts& p = *parts_;
    return service::connectionNames(service::linksUp(p.runtime->mode(), p.runtime->page(), *p.discovery));
}

void DeviceSession::waitForConnectionsToSettle(std::chrono::milliseconds limit)
{
    Parts& p = *parts_;
    p.loop.runUntil(
        [&p] {
            if (p.runtime->page().cableArrivalPending())
                return false;
            for (const Link kind : {Link::Receiver24, Link::Receiver4kA, Link::Receiver4kB}) {
                ReceiverFamily& family = p.discovery->family(kind);
                if (family.openHandleCount() > 0 && family.boundSlot().empty())
                    return false;
            }
            return true;
        },
        limit);
}

void DeviceSession::waitForBatteryLevel(std::chrono::milliseconds limit)
{
    Parts& p = *parts_;
    if (p.sim) {
        // The virtual mouse's first packet may still be on its way when a --sim line changed its
        // battery: wait for the page to show what the mouse holds now, not just any level.
        p.loop.runUntil(
            [&p] {
                const BatteryDisplay shown = p.runtime->page().battery();
                const DeviceState held = p.sim->mouse().state();
                if (held.charging)
                    return shown.label == PowerLabel::Charging;
                return shown.label == PowerLabel::Level && shown.level == held.batteryLevel;
            },
            limit);
        return;
    }
    p.loop.runUntil([&p] { return p.runtime->page().battery().label == PowerLabel::Level; }, limit);
}

BatteryDisplay DeviceSession::battery() const { return parts_->runtime->page().battery(); }

bool DeviceSession::bluetooth() const { return parts_->runtime->mode().bleConnected; }

bool DeviceSession::writesOverBluetooth() const
{
    const ConnectionMode& m = parts_->runtime->mode();
    return m.bleConnected && m.wiredState != WIRED_OPEN && !m.receiver24Connected;
}

std::optional<std::string> DeviceSession::simulatorCommand(std::string_view line)
{
    if (!parts_->sim)
        return std::nullopt;
    return parts_->sim->handleCommand(line);
}

std::vector<std::string> DeviceSession::accessProblems() const { return parts_->backend->accessProblems(); }

std::string DeviceSession::bluetoothState() const
{
    const Parts& p = *parts_;
    if (p.sim)
        return p.sim->mouse().bluetoothUp() ? "on" : "off: the virtual mouse has no Bluetooth connection";
    const std::optional<BluezState> found = p.backend->bluetoothState();
    std::string state(found ? bluezStateText(*found) : "off");
    // The link is up, yet there is nothing to write the settings to.
    if (p.bluetoothAtStart.hidNode && !p.bluetoothAtStart.service)
        state += " (the mouse's Bluetooth HID node is there)";
    return state;
}

bool DeviceSession::runJob(WorkerJob job, std::chrono::milliseconds limit)
{
    Parts& p = *parts_;
    p.view.clear();
    auto done = std::make_shared<std::atomic<bool>>(false);
    p.runtime->requestJob(job);
    // The loop keeps serving status packets and timers while the worker runs the job.
    std::thread waiter([&p, done] {
        p.runtime->waitUntilIdle();
        *done = true;
        p.loop.invoke([] {});
    });
    const bool ended = p.loop.runUntil([&] { return done->load(); }, limit);
    // A job past its limit is still bounded by its retries; teardown waits for it anyway.
    waiter.join();
    return ended;
}

std::optional<ApplyResult> DeviceSession::apply(const ProfileConfig& record)
{
    Parts& p = *parts_;
    p.runtime->profiles().withLock([&](ProfileStore& store, ProfileConfig&) { store.selectedRecord() = record; });
    p.runtime->profiles().setFullApply();
    if (!runJob(WorkerJob::Apply, applyTimeLimit(record)))
        return std::nullopt;
    // The worker drops a job when no connection is up by the time it runs.
    if (auto result = p.view.apply())
        return result;
    ApplyResult dropped;
    dropped.notSent.push_back({SettingsGroup::Prologue, -1, Delivery::NotConnected, false});
    return dropped;
}

std::optional<DeviceSession::ReadBack> DeviceSession::readBack(const ProfileConfig& into,
                                                               std::chrono::milliseconds bleReplyLimit)
{
    Parts& p = *parts_;
    p.runtime->profiles().withLock([&](ProfileStore& store, ProfileConfig&) { store.selectedRecord() = into; });
    if (!runJob(WorkerJob::ReadBack, readBackTimeLimit()))
        return std::nullopt;
    // Over Bluetooth the job only sends the request: the read-back ends when the reply arrives.
    if (!p.view.readBack() && bluetooth())
        p.loop.runUntil([&p] { return p.view.readBack().has_value(); }, bleReplyLimit);
    std::optional<ReadBackResult> result = p.view.readBack();
    if (!result) {
        result = ReadBackResult{};
        result->unanswered = {ReadGroup::Polling, ReadGroup::Dpi, ReadGroup::Lighting};
        if (!bluetooth())
            result->reason = Delivery::NotConnected;
    }
    ProfileConfig record =
        p.runtime->profiles().withLock([](ProfileStore& store, ProfileConfig&) { return store.selectedRecord(); });
    return ReadBack{*result, std::move(record)};
}

} // namespace kestrova::cli
