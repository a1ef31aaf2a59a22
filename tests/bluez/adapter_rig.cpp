/*
 * Joins the Bluetooth port, the transport and the device runtime, and lets a test thread step
 * them. Notifications go to the page at once and are then recorded; device changes are only
 * queued, until nextChange hands one to the page. Both lists share one mutex and one condition
 * variable, and a wait whose limit passes returns false or nothing.
 */
#include "adapter_rig.h"

#include <algorithm>

#include "profiles/profile_defaults.h"
#include "common/messages.h"
#include "support/disk_store_files.h"

namespace kestrova::test {

void ReplyView::showBusy(WorkerJob job, bool busy)
{
    // Only the end of a read-back clears the flag; other jobs and the start of a read-back leave
    // it alone.
    if (job != WorkerJob::ReadBack || busy)
        return;
    {
        std::lock_guard lock(mutex_);
        waiting_ = false;
    }
    changed_.notify_all();
}

void ReplyView::expectReply()
{
    // Call this before requesting the job: set after the reply, the flag would stay up and the
    // wait would run to its limit.
    std::lock_guard lock(mutex_);
    waiting_ = true;
}

bool ReplyView::waitForReply(std::chrono::milliseconds limit)
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [this] { return !waiting_; });
}

AdapterRig::AdapterRig()
{
    // The transport exists before the runtime, which takes a pointer to it, so the callback has to
    // check for a null runtime.
    ble = std::make_unique<BleTransport>(port, [this](std::span<const std::uint8_t> value) {
        // The page first, so that a test that waits for a notification finds it handled.
        if (DeviceRuntime* r = runtime.get())
            r->page().bleNotification(value);
        {
            std::lock_guard lock(mutex_);
            notifications_.emplace_back(value.begin(), value.end());
        }
        changed_.notify_all();
    });
    runtime = std::make_unique<DeviceRuntime>(test::diskFiles(), dir / "pro.data",
                                              DeviceRuntimePorts{target, view, workerClock, &hid, ble.get()}, nullptr);
    runtime->profiles().withLock([](ProfileStore& store, ProfileConfig& last) {
        store.appendProfile(defaultProfile(u"Rig"));
        last = store.selectedRecord();
    });
    port.start([this](const DeviceChange& change) {
        {
            std::lock_guard lock(mutex_);
            changes_.push_back(change);
        }
        changed_.notify_all();
    });
}

AdapterRig::~AdapterRig()
{
    // The callbacks use the mutex and lists, which are declared last and so destroyed first. The
    // shutdown therefore runs in the body, while they still exist.
    port.stop();
    ble->unsubscribe();
    runtime->teardown();
}

void AdapterRig::start()
{
    runtime->page().startConnections({}, bluetoothPresence(hid, ble.get()).present());
}

void AdapterRig::fireSubscribeTimer()
{
    if (target.running(TimerId::BleSubscribe))
        runtime->page().handleTimer(TimerId::BleSubscribe);
}

std::optional<DeviceChange> AdapterRig::nextChange(std::chrono::milliseconds limit)
{
    std::optional<DeviceChange> change;
    {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, limit, [this] { return !changes_.empty(); }))
            return std::nullopt;
        change = changes_.front();
        changes_.pop_front();
    }
    // Called after the lock is released, so the port can queue further changes while the page
    // handles this one.
    runtime->page().bleDeviceChange(*change);
    return change;
}

bool AdapterRig::waitForNotifications(std::size_t count, std::chrono::milliseconds limit)
{
    std::unique_lock lock(mutex_);
    // The list is never cleared, so the count covers the rig's whole life.
    return changed_.wait_for(lock, limit, [&] { return notifications_.size() >= count; });
}

bool AdapterRig::waitForNotification(const std::function<bool(const Bytes&)>& matches, std::chrono::milliseconds limit)
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return std::any_of(notifications_.begin(), notifications_.end(), matches); });
}

std::vector<Bytes> AdapterRig::notifications()
{
    std::lock_guard lock(mutex_);
    return notifications_;
}

ProfileConfig AdapterRig::record()
{
    return runtime->profiles().withLock([](ProfileStore& s, ProfileConfig&) { return s.selectedRecord(); });
}

void AdapterRig::setRecord(const ProfileConfig& record)
{
    runtime->profiles().withLock([&](ProfileStore& s, ProfileConfig&) { s.selectedRecord() = record; });
}

void AdapterRig::runJob(WorkerJob job)
{
    runtime->requestJob(job);
    runtime->waitUntilIdle();
}

} // namespace kestrova::test
