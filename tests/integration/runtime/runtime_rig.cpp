/*
 * Stands in for the main window around the device runtime and the discovery, so that tests drive
 * both against a simulated mouse. Construction wires the Bluetooth transport, runtime and
 * discovery together; start() then begins the connections and enumerates. Stepping the virtual
 * clock makes timers due and lets listeners read, and deliver() hands the resulting messages and
 * timers to the runtime on the calling thread. The listener mode decides whether passes come from
 * run(), from a clock callback or from the listeners' own threads. close() takes things down in a
 * fixed order.
 */
#include "runtime_rig.h"

#include <algorithm>
#include <fstream>
#include <future>
#include <iterator>
#include <utility>

#include "common/messages.h"
#include "page/windowless_delivery.h"
#include "connection/ble_presence.h"
#include "profiles/profile_defaults.h"
#include "profiles/profile_store.h"
#include "support/disk_store_files.h"

namespace kestrova::test {

std::string linkText(Link link) { return std::string(linkKindName(link)); }

void RecordingChecks::add(std::string line)
{
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
}

void RecordingChecks::settingsVerified(Link link) { add("verified " + linkText(link)); }
void RecordingChecks::settingsRestored(Link link) { add("restored " + linkText(link)); }

void RecordingChecks::restoreFailed(std::optional<Delivery> reason)
{
    const auto name = [](Delivery d) -> std::string {
        switch (d) {
        case Delivery::Sent: return "sent";
        case Delivery::NotCarried: return "not carried";
        case Delivery::NotConnected: return "not connected";
        case Delivery::CannotWriteSettings: return "cannot write settings";
        case Delivery::NotAcknowledged: return "not acknowledged";
        case Delivery::WriteFailed: return "write failed";
        case Delivery::DeviceGone: return "device gone";
        }
        return "?";
    };
    // An empty reason gives "failed no answer"; Delivery::WriteFailed gives "failed write failed".
    add("failed " + (reason ? name(*reason) : std::string("no answer")));
}

std::vector<std::string> RecordingChecks::lines() const
{
    // The copy is made under the lock, so the caller's vector stays unchanged while another thread
    // adds lines.
    std::lock_guard lock(mutex_);
    return lines_;
}

void RecordingChecks::clear()
{
    std::lock_guard lock(mutex_);
    lines_.clear();
}

RuntimeRig::RuntimeRig(Clock* workerClock, Listeners listeners, Bluetooth bluetooth, SettingsChecks settingsChecks)
    : listeners_(listeners)
{
    if (bluetooth == Bluetooth::Transport)
        ble = std::make_unique<BleTransport>(gatt, [this](std::span<const std::uint8_t> value) {
            // The transport is built before the runtime, so the pointer is looked up at each
            // notification; one that came before the runtime exists is dropped.
            if (DeviceRuntime* r = runtime.get())
                r->page().bleNotification(value);
        });
    runtime = std::make_unique<DeviceRuntime>(test::diskFiles(), 
        dir / "pro.data",
        DeviceRuntimePorts{window, view, workerClock ? *workerClock : clock, &hid, ble.get(), {},
                           settingsChecks == SettingsChecks::On ? &checks : nullptr},
        &cable);
    // One default profile that the mouse is taken to hold already.
    runtime->profiles().withLock([](ProfileStore& store, ProfileConfig& last) {
        store.appendProfile(defaultProfile(u"Rig"));
        last = store.selectedRecord();
    });
    // Set before the discovery exists, so that no listener starts a read under the other kind of
    // waiting.
    if (listeners == Listeners::Threads)
        hid.setWaiting(SimWaiting::SharedClock);
    discovery = std::make_unique<DeviceDiscovery>(hid, runtime->mode(), runtime->page(), window, view,
                                                  listeners == Listeners::Threads ? &runtime->handoff() : nullptr);
    if (listeners == Listeners::OnTheClock)
        clock.callAfter(kStep, [this] { passOnTheClock(); });
}

void RuntimeRig::passOnTheClock()
{
    if (passesStopped_)
        return;
    // Each callback runs one pass and arms the next, so passes fall at 10 ms, 20 ms and so on
    // until passesStopped_ breaks the chain.
    discovery->runListenerPasses();
    clock.callAfter(kStep, [this] { passOnTheClock(); });
}

RuntimeRig::~RuntimeRig() { close(); }

void RuntimeRig::start()
{
    DevicePageCore& page = runtime->page();
    // Cable events are posted to the window instead of handled in the callback, so they take their
    // turn in deliver().
    page.startConnections([this](const CableEvent& event) { postCableEvent(window, event); },
                          bluetoothPresence(hid, ble.get()).present());
    discovery->enumerateAll();
    events.start([this](const DeviceChange& change) { discovery->onDeviceChange(change); });
    deliver();
}

void RuntimeRig::deliver()
{
    // Messages go before timers: after each timer the loop looks for messages again, so one that a
    // timer posted is handled before the next due timer.
    for (;;) {
        if (const std::optional<Message> m = window.takeMessage()) {
            deliverWithoutWindow(*m, *runtime, *discovery);
            if (listeners_ == Listeners::OnTheClock)
                runtime->waitUntilIdle();
            continue;
        }
        if (const std::optional<TimerId> id = window.takeDueTimer()) {
            fireWithoutWindow(*id, *runtime, *discovery);
            if (listeners_ == Listeners::OnTheClock)
                runtime->waitUntilIdle();
            continue;
        }
        return;
    }
}

void RuntimeRig::run(Milliseconds duration)
{
    // Whole steps only: a duration of 25 ms moves time on by at least 30 ms, and zero does
    // nothing.
    const Milliseconds end = clock.now() + duration;
    while (clock.now() < end) {
        clock.advance(kStep);
        // Before deliver(), so that what a pass posts is handled within the same step.
        if (listeners_ == Listeners::Passes)
            discovery->runListenerPasses();
        deliver();
    }
}

bool RuntimeRig::runUntil(const std::function<bool()>& done, Milliseconds limit)
{
    const Milliseconds end = clock.now() + limit;
    // The condition is tested before the limit, so one that already holds returns true without
    // moving time, and one met on the last step still counts.
    while (!done()) {
        if (clock.now() >= end)
            return false;
        run(kStep);
    }
    return true;
}

void RuntimeRig::close()
{
    // The destructor calls this again after an explicit close(); the second call returns here.
    if (std::exchange(closed_, true))
        return;
    passesStopped_ = true;
    events.stop();
    if (listeners_ == Listeners::Threads) {
        // The listeners end once their reads do: time moves on until they have.
        auto pausing = std::async(std::launch::async, [this] { discovery->pauseListeners(); });
        while (pausing.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            clock.advance(kStep);
    } else {
        discovery->pauseListeners();
    }
    // Before the teardown, because the notification callback reaches into the runtime's page.
    if (ble)
        ble->unsubscribe();
    runtime->teardown();
}

ProfileConfig RuntimeRig::record()
{
    return runtime->profiles().withLock([](ProfileStore& s, ProfileConfig&) { return s.selectedRecord(); });
}

ProfileConfig RuntimeRig::lastApplied()
{
    return runtime->profiles().withLock([](ProfileStore&, ProfileConfig& last) { return last; });
}

void RuntimeRig::editRecord(const std::function<void(ProfileConfig&)>& edit)
{
    runtime->profiles().withLock([&](ProfileStore& s, ProfileConfig&) { edit(s.selectedRecord()); });
}

std::optional<ProfileConfig> RuntimeRig::storedRecord()
{
    // Without this the file could still lack a save that is queued in the background.
    runtime->profiles().flushSaves();
    std::ifstream in(dir / "pro.data", std::ios::binary);
    if (!in)
        return std::nullopt;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    // A file that ends before one whole record does counts as nothing stored.
    if (bytes.size() < store_layout::kRecords + profile_layout::kSize)
        return std::nullopt;
    return readProfileConfig(ConstBytes(bytes).subspan(store_layout::kRecords));
}

std::vector<std::string> RuntimeRig::acceptedReports() const
{
    std::vector<std::string> names;
    for (const ReportLogEntry& e : mouse.log())
        if (e.outcome == Outcome::Accepted)
            names.push_back(e.what);
    return names;
}

std::vector<Link> RuntimeRig::linksOfAcceptedReports() const
{
    // Same filter and order as acceptedReports(), so entry i of both lists describes the same
    // report.
    std::vector<Link> links;
    for (const ReportLogEntry& e : mouse.log())
        if (e.outcome == Outcome::Accepted)
            links.push_back(e.link.kind);
    return links;
}

} // namespace kestrova::test
