// The listener side of a receiver family: the thread body, the read pass, claim and bind, and
// the status packets handed to the page.

#include "connection/receiver_family.h"

#include <algorithm>

#include "common/ascii_text.h"
#include "common/messages.h"
#include "common/thread_name.h"
#include "protocol/byte_io.h"

namespace kestrova {

namespace {

constexpr std::uint8_t kStatusReportId = 3;
// The packet type that binds a receiver and feeds its watchdog.
constexpr std::uint8_t kLivePacketType = 3;
constexpr std::size_t kReportIdAt = 0;
constexpr std::size_t kTypeAt = 1;
constexpr std::size_t kCodeWordAt = 1;
constexpr std::size_t kValueWordAt = 3;
static_assert(kValueWordAt + 2 <= kInputReportSize);

std::string listenerThreadName(Link kind, std::size_t listener)
{
    if (kind == Link::Receiver4kA)
        return "listen-4kA";
    if (kind == Link::Receiver4kB)
        return "listen-4kB";
    return "listen-24g-" + std::to_string(listener);
}

} // namespace

void ReceiverFamily::listenerLoop(const std::stop_token& stop, std::size_t listener, HidHandle handle)
{
    nameThisThread(listenerThreadName(traits_.kind, listener));
    InputHandoff& handoff = *services_.handoff;
    while (!stop.stop_requested()) {
        switch (readOnce(listener, handle, kListenerReadBound, &stop)) {
        case PassResult::Report:
        case PassResult::Nothing:
            break;
        case PassResult::Idle:
            // Nothing clears a pause, and a record that was cleared or rebuilt stays so until
            // the next rescan, which ends this thread: there is nothing to do until then.
            handoff.detachListener(handle);
            park(stop, std::nullopt);
            break;
        case PassResult::Failed:
            // A device that is gone fails every read at once; its removal or a rescan follows.
            park(stop, kListenerReadBound);
            break;
        }
    }
    handoff.detachListener(handle);
}

void ReceiverFamily::park(const std::stop_token& stop, std::optional<Milliseconds> limit)
{
    std::unique_lock lock(parkMutex_);
    if (limit)
        parked_.wait_for(lock, stop, *limit, [] { return false; });
    else
        parked_.wait(lock, stop, [] { return false; });
}

ReceiverFamily::PassResult ReceiverFamily::readPass(std::size_t listener, Milliseconds wait)
{
    if (listener >= kFamilyListCapacity)
        return PassResult::Idle;
    return readOnce(listener, pollHandles_[listener].load(), wait);
}

ReceiverFamily::PassResult ReceiverFamily::readOnce(std::size_t listener, HidHandle handle, Milliseconds wait,
                                                    const std::stop_token* stop)
{
    if (listener >= kFamilyListCapacity || handle == 0 ||
        services_.pauseListeners.load(std::memory_order_relaxed) != 0)
        return PassResult::Idle;
    {
        // Announced under the lock that removals and rescans take, so that they either see the
        // read or have already moved the record on.
        std::lock_guard lock(mutex_);
        if (pollHandles_[listener].load() != handle)
            return PassResult::Idle;
        readingNow_.push_back(handle);
    }
    InputReport report{};
    const int n = stop            ? services_.hid.readUntilStopped(handle, report, *stop, static_cast<int>(wait.count()))
                  : wait.count() > 0 ? services_.hid.readTimeout(handle, report, static_cast<int>(wait.count()))
                                     : services_.hid.read(handle, report);
    bool current = false;
    {
        std::lock_guard lock(mutex_);
        readingNow_.erase(std::find(readingNow_.begin(), readingNow_.end(), handle));
        current = pollHandles_[listener].load() == handle;
    }
    if (!current) {
        // Removed or rebuilt while this read waited: the handle was left open for the read.
        closeUnusedHandles();
        return PassResult::Idle;
    }
    if (n < 0)
        return PassResult::Failed;
    if (n == 0)
        return PassResult::Nothing;
    // A pause that came while the read waited: what it brought is not decoded.
    if (services_.pauseListeners.load(std::memory_order_relaxed) != 0)
        return PassResult::Idle;
    if (services_.handoff && services_.handoff->offer(handle, std::span(report).first(static_cast<std::size_t>(n))))
        return PassResult::Report;

    const std::optional<ClaimResult> claim = claimAndBind(listener, handle, report[kTypeAt]);
    if (!claim)
        return PassResult::Report;
    if (claim->boundNow) {
        if (claim->boundInput != 0)
            services_.hid.setNonblocking(claim->boundInput, true);
        services_.view.showDeviceTab(DeviceTab::Mouse);
    }
    if (claim->bound && report[kReportIdAt] == kStatusReportId)
        statusPacket(report);
    return PassResult::Report;
}

std::optional<ReceiverFamily::ClaimResult> ReceiverFamily::claimAndBind(std::size_t listener, HidHandle handle,
                                                                        std::uint8_t type)
{
    std::lock_guard lock(mutex_);
    if (listener >= inputs_.size() || inputs_[listener].inputHandle != handle)
        return std::nullopt;
    ListenerState& state = listeners_[listener];
    ClaimResult result;
    for (DeviceSlot& out : outputs_) {
        // A cleared record is no receiver, whatever its (empty) key.
        if (out.outputHandle == 0 || !equalIgnoringCase(out.instanceKey, inputs_[listener].instanceKey))
            continue;
        out.inputHandle = handle;
        if (state.claimed)
            break;
        // The first report after a rescan decides the binding until the next rescan.
        state.claimed = true;
        if (type == kLivePacketType) {
            bound_ = out;
            (services_.mode.*traits_.transportOutput).store(bound_.outputHandle);
            (services_.mode.*traits_.transportInput).store(bound_.inputHandle);
            state.binding = traits_.boundSlot;
            result.boundNow = true;
            result.boundInput = bound_.inputHandle;
        } else {
            state.binding = -1;
        }
        break;
    }
    result.bound = state.binding == traits_.boundSlot;
    return result;
}

void ReceiverFamily::statusPacket(const InputReport& report)
{
    const std::uint16_t codeWord = readU16(report, kCodeWordAt);
    const std::uint16_t valueWord = readU16(report, kValueWordAt);
    const bool live = report[kTypeAt] == kLivePacketType;
    StatusSink& sink = services_.sink;
    ConnectionMode& mode = services_.mode;
    if (live)
        services_.target.setTimer(traits_.watchdogTimer, kWatchdogMs);
    switch (traits_.kind) {
    case Link::Receiver24:
        if (live) {
            sink.switch24(true);
            services_.view.showDeviceTab(DeviceTab::Mouse);
        }
        sink.decodeStatusWord24(codeWord, valueWord);
        break;
    case Link::Receiver4kA:
        if (live) {
            if (!mode.receiver4kAConnected.load())
                sink.set4kConnected(Link::Receiver4kA, true);
            services_.view.showDeviceTab(DeviceTab::Receiver4kA);
        }
        sink.decodeStatusWord4kA(codeWord, valueWord);
        break;
    case Link::Receiver4kB:
        if (live) {
            if (!mode.receiver4kBConnected.load())
                sink.set4kConnected(Link::Receiver4kB, true);
            services_.view.showDeviceTab(DeviceTab::Mouse);
        }
        sink.decodeStatusBytes4kB(report);
        break;
    case Link::Cable:
    case Link::Bluetooth: // no receiver family
        break;
    }
}

} // namespace kestrova
