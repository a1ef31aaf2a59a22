#pragma once
// The bookkeeping of one receiver family: the output and input collections found on the last
// enumeration, the bound receiver whose handles the transport uses, and the listener threads
// that read the input collections.
//
// Threads: enumerate, removeCollection and stopListeners run on the UI thread; readPass runs on
// the family's listener threads (or on the owner's thread when there are none). A listener waits
// in a read of its collection that a report or its stop request ends, so it costs nothing until
// one of them comes (a platform that cannot be woken by the request ends the read after
// kListenerReadBound for the listener to look again). A rescan does not wait for the old listeners: each
// reads only the handle it was started with, and once that is no longer its record's handle
// (handles are never reused) it touches no record again and ends at its stop request. The
// records are guarded by one mutex, held only for copies.
//
// Handles: the family opens every collection it records and closes a handle once no record, no
// listener read and no transport copy in ConnectionMode holds it (at a rescan, a removal, or when
// the family goes). The worker may still be inside a call with a copy it loaded just before, so
// the HidApi must let a call on a closed handle fail cleanly.

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <thread>
#include <vector>

#include "common/clock.h"
#include "common/message_target.h"
#include "connection/device_slot.h"
#include "connection/status_sink.h"
#include "protocol/connection_mode.h"
#include "protocol/device_ids.h"
#include "protocol/hid_api.h"
#include "protocol/input_handoff.h"
#include "protocol/page_view.h"

namespace kestrova {

// One per receiver link (isReceiver).
struct FamilyTraits {
    Link kind;
    std::uint16_t productId;
    std::uint16_t outputUsagePage;
    std::uint16_t outputUsage;
    std::uint16_t inputUsagePage;
    std::uint16_t inputUsage;
    std::size_t listenerLimit;
    int boundSlot;
    TimerId watchdogTimer;
    // The transport's copy of the bound receiver's handles.
    std::atomic<HidHandle> ConnectionMode::*transportOutput;
    std::atomic<HidHandle> ConnectionMode::*transportInput;
};

const FamilyTraits& familyTraits(Link kind);

// What the families reach. pauseListeners is shared by all families; while it is non-zero no
// listener reads.
struct ReceiverServices {
    HidApi& hid;
    ConnectionMode& mode;
    StatusSink& sink;
    MessageTarget& target;
    PageView& view;
    const std::atomic<int>& pauseListeners;
    // Listener threads hand the transport's 4 kHz replies over through it; null: no threads are
    // started and the owner runs the passes itself (tests, single-threaded tools).
    InputHandoff* handoff = nullptr;
};

inline constexpr std::size_t kFamilyListCapacity = 20;
// The longest a listener's read waits before it looks at its stop request again, where the
// platform's read cannot be woken by the request.
inline constexpr Milliseconds kListenerReadBound{200};
inline constexpr std::size_t kInputReportSize = 100;

class ReceiverFamily {
public:
    ReceiverFamily(Link kind, ReceiverServices& services);
    // Ends the listeners, then closes every handle the family opened: the owner destroys it
    // once the transport no longer writes through them.
    ~ReceiverFamily();
    ReceiverFamily(const ReceiverFamily&) = delete;
    ReceiverFamily& operator=(const ReceiverFamily&) = delete;

    // Asks the running listeners to stop (without waiting for them), rebuilds both lists from
    // the receivers present now and starts one listener per input collection, up to the
    // family's limit.
    void enumerate();
    // Clears every record of the collection at the removed node (a path as the HID library gave
    // it), and closes its handles once no listener reads them. Returns true when that cleared
    // the bound receiver.
    bool removeCollection(const std::string& node);
    // Asks every listener to stop and waits until they have ended.
    void stopListeners();

    enum class PassResult {
        Report,  // a report was read and handled
        Nothing, // the read found nothing (in time)
        Idle,    // no read: listeners are paused or the listener's record was cleared
        Failed,  // the read failed: the device is gone or the handle closed
    };
    // One pass of listener `listener`: one read waiting up to `wait` (0: non-blocking), then
    // claim, bind and decode.
    PassResult readPass(std::size_t listener, Milliseconds wait = Milliseconds{0});
    // Listeners of the last enumeration.
    std::size_t listenerCount() const;

    std::vector<DeviceSlot> outputs() const;
    std::vector<DeviceSlot> inputs() const;
    DeviceSlot boundSlot() const;
    int listenerBinding(std::size_t listener) const;
    bool listenerClaimed(std::size_t listener) const;
    // Handles the family holds open (current records, and old ones the transport still has).
    std::size_t openHandleCount() const;

private:
    struct ListenerState {
        bool claimed = false;
        int binding = -1;
    };
    struct ClaimResult {
        bool boundNow = false; // this report bound the receiver
        bool bound = false;    // the listener's binding is the family's bound slot
        HidHandle boundInput = 0;
    };
    using InputReport = std::array<std::uint8_t, kInputReportSize>;

    // A listener thread and whether its body has returned, so that an old one can be joined
    // without waiting.
    struct ListenerThread {
        std::shared_ptr<std::atomic<bool>> ended;
        std::jthread thread;
    };

    void listenerLoop(const std::stop_token& stop, std::size_t listener, HidHandle handle);
    // With `stop`, the read lasts until a report or the stop request (or `wait`, where the
    // platform cannot be woken by the request).
    PassResult readOnce(std::size_t listener, HidHandle handle, Milliseconds wait,
                        const std::stop_token* stop = nullptr);
    // Asks every listener to stop and joins the old ones that have already ended.
    void retireListeners();
    // Waits until a stop request, or at most `limit` when there is one.
    void park(const std::stop_token& stop, std::optional<Milliseconds> limit);
    // Records `handle` as opened (or closing) with the hand-off.
    void nameForHandoff(HidHandle handle, const std::string& path);
    void closeDevices(std::vector<HidDevice>& devices);
    // Nothing when the listener's record was cleared while it read.
    std::optional<ClaimResult> claimAndBind(std::size_t listener, HidHandle handle, std::uint8_t kind);
    void statusPacket(const InputReport& report);
    void forgetHandle(HidHandle handle);
    bool referenced(HidHandle handle) const;
    // Closes every handle no record, no reading listener and no transport copy still holds.
    void closeUnusedHandles();

    ReceiverServices& services_;
    const FamilyTraits& traits_;

    mutable std::mutex mutex_;
    std::vector<DeviceSlot> outputs_;
    std::vector<DeviceSlot> inputs_;
    DeviceSlot bound_;
    std::array<ListenerState, kFamilyListCapacity> listeners_{};
    std::size_t listenerCount_ = 0;
    std::vector<HidDevice> owned_;

    std::array<std::atomic<HidHandle>, kFamilyListCapacity> pollHandles_{};
    // The handles being read right now (by current and old listeners), so that a removal or a
    // rescan does not close one under its read.
    std::vector<HidHandle> readingNow_;

    std::mutex parkMutex_;
    std::condition_variable_any parked_;

    // Last: the threads end before the records they read go.
    std::vector<ListenerThread> threads_;
    std::vector<ListenerThread> retired_;
};

} // namespace kestrova
