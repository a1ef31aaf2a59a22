#pragma once
// The virtual mouse: one firmware state shared by every face (cable, receivers, Bluetooth,
// device events). It checks every report it is given, refuses and counts bad ones, answers
// queries in the forms the program decodes, and sends status packets on every connection that
// is up. Timed behaviour (late answers, delayed acknowledgements, battery packets) runs on the
// virtual clock.
//
// Threads: every method may be called from any thread. One mutex guards the state; it is never
// held while an observer is called. Observers (the faces) must outlive the calls made on them.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "protocol/byte_io.h"
#include "sim/device_paths.h"
#include "sim/device_replies.h"
#include "sim/device_state.h"
#include "sim/macro_memory.h"
#include "sim/report_intake.h"
#include "sim/sim_link.h"
#include "sim/virtual_clock.h"

namespace kestrova {

struct ReceiverOptions {
    bool plugged = true;
    bool linked = true;      // the mouse is paired with this receiver
    std::string instanceKey; // empty: one of its own
};

struct ReceiverInfo {
    int id = -1;
    Link kind = Link::Receiver24;
    std::string instanceKey;
    bool plugged = false;
    bool linked = false;
};

enum class Outcome {
    Accepted,
    Refused, // the mouse got it and found it bad
    Lost,    // it never reached the mouse's firmware (fault, unplugged, no mouse behind the receiver)
};

struct ReportLogEntry {
    Milliseconds time{0};
    SimLink link;
    Outcome outcome = Outcome::Accepted;
    std::string what;
    std::string reason;
    std::vector<std::uint8_t> bytes;
};

// Something the mouse sent: a status packet, an acknowledgement, a query reply.
struct SentPacket {
    Milliseconds time{0};
    SimLink link;
    std::vector<std::uint8_t> bytes;
};

struct SimFaults {
    bool dropAcks = false;       // 2.4 GHz writes get no acknowledgement
    bool refuseAcks = false;     // acknowledgements carry value 1
    int failWrites = 0;          // transfers still to fail; negative: every one until cleared
    Milliseconds answerDelay{0}; // query replies are ready this much later
    bool noAnswers = false;      // queries are taken but never answered
    bool silent = false;         // no status packets, notifications or 4 kHz input reports
    int unplugAfter = -1;        // off when negative; else transfers let through before the link is
                                 // pulled out in the middle of the next one
    bool shortReads = false;     // every read returns half of the report
};

struct MouseStatus {
    DeviceState state;
    bool cablePlugged = false;
    bool bluetoothUp = false;
    bool powered = true;
    std::vector<ReceiverInfo> receivers;
    SimFaults faults;
    Milliseconds batteryInterval{0};
    Milliseconds ackDelay{0};
    int accepted = 0;
    int refused = 0;
    int lost = 0;
};

// What the faces learn from the mouse. Called without the mouse's lock, on the thread that caused it
// (or the one advancing the virtual clock).
class MouseObserver {
public:
    virtual ~MouseObserver() = default;
    virtual void cablePlugged(bool /*plugged*/) {}
    virtual void cableStatus(const DeviceStatusPacket& /*packet*/) {}
    virtual void receiverPlugged(const ReceiverInfo& /*receiver*/, bool /*plugged*/) {}
    virtual void receiverReport(int /*receiver*/, CollectionRole /*role*/, const std::vector<std::uint8_t>& /*report*/) {}
    virtual void bluetoothPresence(bool /*up*/) {}
    virtual void bluetoothNotification(const std::vector<std::uint8_t>& /*value*/) {}
};

class VirtualMouse {
public:
    explicit VirtualMouse(VirtualClock& clock, DeviceState initial = factoryState());
    ~VirtualMouse();
    VirtualMouse(const VirtualMouse&) = delete;
    VirtualMouse& operator=(const VirtualMouse&) = delete;

    void addObserver(MouseObserver& observer);
    void removeObserver(MouseObserver& observer);

    // Connections.
    void plugCable(bool plugged);
    int addReceiver(Link kind, ReceiverOptions options = {});
    void plugReceiver(int id, bool plugged);
    // The first receiver of that kind, or -1.
    int firstReceiver(Link kind) const;
    std::optional<ReceiverInfo> receiver(int id) const;
    std::vector<ReceiverInfo> receivers() const;
    void setBluetooth(bool up);
    // Off: the receivers hear nothing from the mouse (no packets, answers or acknowledgements).
    void setPowered(bool on);
    bool cablePlugged() const;
    bool bluetoothUp() const;

    // From the faces. deliver() is true when the connection carried the report, whatever the
    // mouse then made of it; featureRead() gives the report a feature read returns, or nothing
    // when the read fails.
    bool deliver(SimLink link, ConstBytes report);
    std::optional<std::vector<std::uint8_t>> featureRead(SimLink link, std::uint8_t id);
    bool shortReads() const;
    // Run first by deliver() and featureRead(): in real time the mouse's clock only moves when
    // something falls due, so it is brought up to date before the mouse looks at the time.
    void setCatchUp(std::function<void()> catchUp);

    // On the mouse itself; each sends its status packet on every connection that is up.
    void pressDpiButton();
    void selectStage(std::uint8_t stage);
    void changePolling(std::uint8_t interval);
    void changeHighSpeedPolling(std::uint8_t option);
    void changeLightingMode(std::uint8_t mode);
    void setBattery(std::uint8_t level);
    void setCharging(bool charging);
    // Battery packets every `interval` while it is not 0.
    void setBatteryInterval(Milliseconds interval);
    void setAckDelay(Milliseconds delay);

    SimFaults faults() const;
    void setFaults(const SimFaults& faults);

    DeviceState state() const;
    void setState(const DeviceState& state);
    // Back to the factory settings (buttons and macros too), as after a power loss or a firmware
    // reset; the battery and the charging state stay.
    void forgetSettings();
    MouseStatus status() const;
    MacroReadResult macroAt(std::uint8_t startPage) const;

    // The most recent entries (a long run keeps the last few thousand); the counts cover all.
    std::vector<ReportLogEntry> log() const;
    std::vector<SentPacket> sent() const;
    int acceptedCount() const;
    int refusedCount() const;
    int lostCount() const;
    void clearLog();

private:
    struct Prepared {
        std::optional<QueryRequest> query;
        std::vector<std::uint8_t> reply;
        Milliseconds readyAt{0};
        bool never = false;
    };
    struct ReceiverSlot {
        ReceiverInfo info;
        MacroChunkAssembler chunks;
        Prepared prepared;
    };
    // Guards scheduled callbacks against a mouse that is gone. Recursive: a callback may cause a
    // clock advance that runs the next one on the same thread.
    struct Lifetime {
        std::recursive_mutex mutex;
        bool alive = true;
    };
    using Outbox = std::vector<std::function<void()>>;

    void post(Outbox& out, std::function<void(MouseObserver&)> call);
    void schedule(Milliseconds delay, std::function<void()> action);
    static void flush(Outbox& out);

    bool present(const SimLink& link) const;
    bool mouseBehind(const SimLink& link) const;
    ReceiverSlot* slot(int id);
    const ReceiverSlot* slot(int id) const;
    void logEntry(const SimLink& link, Outcome outcome, std::string what, std::string reason, ConstBytes bytes);
    void recordSent(const SimLink& link, const std::vector<std::uint8_t>& bytes);

    IntakeVerdict route(const SimLink& link, ConstBytes report);
    void prepareAnswer(const SimLink& link, const QueryRequest& query, ConstBytes request, Outbox& out);
    void sendToReceiver(Outbox& out, int id, CollectionRole role, std::vector<std::uint8_t> report);
    void sendToBluetooth(Outbox& out, std::vector<std::uint8_t> value);
    void sendAck(Outbox& out, int receiverId, bool accepted);
    void broadcast(Outbox& out, const std::function<DeviceStatusPacket(Link)>& packetFor);
    void pull(const SimLink& link, Outbox& out);
    void setReceiverPlugged(ReceiverSlot& r, bool plugged, Outbox& out);
    void batteryTick(std::uint64_t generation);
    void catchUp();

    VirtualClock& clock_;
    // Held while the catch-up runs, so that it is not replaced (or removed) under a caller.
    std::mutex catchUpMutex_;
    std::function<void()> catchUp_;
    std::shared_ptr<Lifetime> lifetime_ = std::make_shared<Lifetime>();

    mutable std::mutex mutex_;
    std::vector<MouseObserver*> observers_;
    DeviceState state_;
    bool cablePlugged_ = false;
    bool bluetoothUp_ = false;
    bool powered_ = true;
    MacroChunkAssembler cableChunks_;
    Prepared cablePrepared_;
    std::vector<ReceiverSlot> receivers_;
    SimFaults faults_;
    Milliseconds batteryInterval_{0};
    std::uint64_t batteryGeneration_ = 0;
    Milliseconds ackDelay_{0};
    std::deque<ReportLogEntry> log_;
    std::deque<SentPacket> sent_;
    int accepted_ = 0;
    int refused_ = 0;
    int lost_ = 0;
};

} // namespace kestrova
