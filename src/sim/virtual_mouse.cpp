#include "sim/virtual_mouse.h"

#include <algorithm>

namespace kestrova {

namespace {

constexpr std::size_t kLogLimit = 5000;

template <typename T>
void append(std::deque<T>& log, T entry)
{
    log.push_back(std::move(entry));
    if (log.size() > kLogLimit)
        log.pop_front();
}

} // namespace

VirtualMouse::VirtualMouse(VirtualClock& clock, DeviceState initial) : clock_(clock), state_(std::move(initial)) {}

VirtualMouse::~VirtualMouse()
{
    std::lock_guard guard(lifetime_->mutex);
    lifetime_->alive = false;
}

void VirtualMouse::addObserver(MouseObserver& observer)
{
    std::lock_guard lock(mutex_);
    observers_.push_back(&observer);
}

void VirtualMouse::removeObserver(MouseObserver& observer)
{
    std::lock_guard lock(mutex_);
    std::erase(observers_, &observer);
}

// Under the lock: the observers are copied now and called once the lock is gone.
void VirtualMouse::post(Outbox& out, std::function<void(MouseObserver&)> call)
{
    out.push_back([observers = observers_, call = std::move(call)] {
        for (MouseObserver* o : observers)
            call(*o);
    });
}

void VirtualMouse::flush(Outbox& out)
{
    for (auto& f : out)
        f();
}

void VirtualMouse::schedule(Milliseconds delay, std::function<void()> action)
{
    std::weak_ptr<Lifetime> weak = lifetime_;
    clock_.callAfter(delay, [weak, action = std::move(action)] {
        const auto life = weak.lock();
        if (!life)
            return;
        std::lock_guard guard(life->mutex);
        if (life->alive)
            action();
    });
}

VirtualMouse::ReceiverSlot* VirtualMouse::slot(int id)
{
    if (id < 0 || static_cast<std::size_t>(id) >= receivers_.size())
        return nullptr;
    return &receivers_[static_cast<std::size_t>(id)];
}

const VirtualMouse::ReceiverSlot* VirtualMouse::slot(int id) const
{
    if (id < 0 || static_cast<std::size_t>(id) >= receivers_.size())
        return nullptr;
    return &receivers_[static_cast<std::size_t>(id)];
}

bool VirtualMouse::present(const Link& link) const
{
    switch (link.kind) {
    case LinkKind::Cable:
        return cablePlugged_;
    case LinkKind::Bluetooth:
        return bluetoothUp_;
    default: {
        const ReceiverSlot* r = slot(link.receiver);
        return r && r->info.kind == link.kind && r->info.plugged;
    }
    }
}

bool VirtualMouse::mouseBehind(const Link& link) const
{
    if (!isReceiver(link.kind))
        return true;
    const ReceiverSlot* r = slot(link.receiver);
    return r && r->info.linked && powered_;
}

void VirtualMouse::logEntry(const Link& link, Outcome outcome, std::string what, std::string reason, ConstBytes bytes)
{
    if (outcome == Outcome::Accepted)
        ++accepted_;
    else if (outcome == Outcome::Refused)
        ++refused_;
    else
        ++lost_;
    append(log_, ReportLogEntry{clock_.now(), link, outcome, std::move(what), std::move(reason),
                                std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
}

void VirtualMouse::recordSent(const Link& link, const std::vector<std::uint8_t>& bytes)
{
    append(sent_, SentPacket{clock_.now(), link, bytes});
}

// ---- connections

void VirtualMouse::plugCable(bool plugged)
{
    Outbox out;
    {
        std::lock_guard lock(mutex_);
        if (cablePlugged_ == plugged)
            return;
        cablePlugged_ = plugged;
        cableChunks_ = {};
        cablePrepared_ = {};
        post(out, [plugged](MouseObserver& o) { o.cablePlugged(plugged); });
    }
    flush(out);
}

void VirtualMouse::setReceiverPlugged(ReceiverSlot& r, bool plugged, Outbox& out)
{
    if (r.info.plugged == plugged)
        return;
    r.info.plugged = plugged;
    r.chunks = {};
    r.prepared = {};
    post(out, [info = r.info, plugged](MouseObserver& o) { o.receiverPlugged(info, plugged); });
}

int VirtualMouse::addReceiver(LinkKind kind, ReceiverOptions options)
{
    if (!isReceiver(kind))
        return -1;
    Outbox out;
    int id = 0;
    {
        std::lock_guard lock(mutex_);
        id = static_cast<int>(receivers_.size());
        ReceiverSlot r;
        r.info = ReceiverInfo{id, kind, options.instanceKey.empty() ? defaultInstanceKey(id) : options.instanceKey,
                              false, options.linked};
        receivers_.push_back(std::move(r));
        if (options.plugged)
            setReceiverPlugged(receivers_.back(), true, out);
    }
    flush(out);
    return id;
}

void VirtualMouse::plugReceiver(int id, bool plugged)
{
    Outbox out;
    {
        std::lock_guard lock(mutex_);
        if (ReceiverSlot* r = slot(id))
            setReceiverPlugged(*r, plugged, out);
    }
    flush(out);
}

int VirtualMouse::firstReceiver(LinkKind kind) const
{
    std::lock_guard lock(mutex_);
    for (const ReceiverSlot& r : receivers_)
        if (r.info.kind == kind)
            return r.info.id;
    return -1;
}

std::optional<ReceiverInfo> VirtualMouse::receiver(int id) const
{
    std::lock_guard lock(mutex_);
    if (const ReceiverSlot* r = slot(id))
        return r->info;
    return std::nullopt;
}

std::vector<ReceiverInfo> VirtualMouse::receivers() const
{
    std::lock_guard lock(mutex_);
    std::vector<ReceiverInfo> list;
    for (const ReceiverSlot& r : receivers_)
        list.push_back(r.info);
    return list;
}

void VirtualMouse::setBluetooth(bool up)
{
    Outbox out;
    {
        std::lock_guard lock(mutex_);
        if (bluetoothUp_ == up)
            return;
        bluetoothUp_ = up;
        post(out, [up](MouseObserver& o) { o.bluetoothPresence(up); });
    }
    flush(out);
}

void VirtualMouse::setPowered(bool on)
{
    std::lock_guard lock(mutex_);
    powered_ = on;
}

bool VirtualMouse::cablePlugged() const
{
    std::lock_guard lock(mutex_);
    return cablePlugged_;
}

bool VirtualMouse::bluetoothUp() const
{
    std::lock_guard lock(mutex_);
    return bluetoothUp_;
}

void VirtualMouse::pull(const Link& link, Outbox& out)
{
    switch (link.kind) {
    case LinkKind::Cable:
        cablePlugged_ = false;
        cableChunks_ = {};
        cablePrepared_ = {};
        post(out, [](MouseObserver& o) { o.cablePlugged(false); });
        break;
    case LinkKind::Bluetooth:
        bluetoothUp_ = false;
        post(out, [](MouseObserver& o) { o.bluetoothPresence(false); });
        break;
    default:
        if (ReceiverSlot* r = slot(link.receiver))
            setReceiverPlugged(*r, false, out);
        break;
    }
}

// ---- reports from the computer

IntakeVerdict VirtualMouse::route(const Link& link, ConstBytes report)
{
    if (is4k(link.kind))
        return takeReceiver4kReport(report);
    if (link.kind == LinkKind::Bluetooth)
        return takeWholeReport(state_, report, true);
    ReceiverSlot* r = slot(link.receiver);
    Prepared& prepared = link.kind == LinkKind::Cable ? cablePrepared_ : r->prepared;
    if (!report.empty() && report[0] == sim_report::kQuery)
        prepared.query.reset(); // a refused query leaves nothing to read
    MacroChunkAssembler& chunks = link.kind == LinkKind::Cable ? cableChunks_ : r->chunks;
    if (!report.empty() && report[0] == sim_report::kMacroPage)
        return chunks.take(state_, report);
    return takeWholeReport(state_, report, false);
}

bool VirtualMouse::deliver(Link link, ConstBytes report)
{
    Outbox out;
    bool carried = true;
    {
        std::lock_guard lock(mutex_);
        if (!present(link)) {
            logEntry(link, Outcome::Lost, "report", "not connected", report);
            return false;
        }
        if (faults_.failWrites != 0) {
            if (faults_.failWrites > 0)
                --faults_.failWrites;
            logEntry(link, Outcome::Lost, "report", "the write failed", report);
            return false;
        }
        if (faults_.unplugAfter == 0) {
            faults_.unplugAfter = -1;
            logEntry(link, Outcome::Lost, "report", "pulled out during the write", report);
            pull(link, out);
            carried = false;
        } else if (!mouseBehind(link)) {
            if (faults_.unplugAfter > 0)
                --faults_.unplugAfter;
            logEntry(link, Outcome::Lost, "report", powered_ ? "no mouse paired with this receiver" : "the mouse is off",
                     report);
        } else {
            if (faults_.unplugAfter > 0)
                --faults_.unplugAfter;
            IntakeVerdict v = route(link, report);
            logEntry(link, v.accepted ? Outcome::Accepted : Outcome::Refused, v.what, v.reason, report);
            if (v.accepted && v.query)
                prepareAnswer(link, *v.query, report, out);
            if (link.kind == LinkKind::Receiver24 && (v.settingsWrite || !v.accepted))
                sendAck(out, link.receiver, v.accepted);
        }
    }
    flush(out);
    return carried;
}

void VirtualMouse::prepareAnswer(const Link& link, const QueryRequest& query, ConstBytes request, Outbox& out)
{
    const Milliseconds delay = faults_.answerDelay;
    const bool never = faults_.noAnswers;
    if (link.kind == LinkKind::Cable || link.kind == LinkKind::Receiver24) {
        Prepared& p = link.kind == LinkKind::Cable ? cablePrepared_ : slot(link.receiver)->prepared;
        const Milliseconds now = clock_.now();
        // Asked again for the report it is still preparing, the mouse keeps preparing it.
        const bool stillPreparing = p.query && p.query->id == query.id && now < p.readyAt;
        p.query = query;
        p.never = never;
        if (!stillPreparing) {
            p.reply = featureReply(state_, query.id);
            p.readyAt = now + delay;
        }
        return;
    }
    std::vector<std::vector<std::uint8_t>> replies;
    if (link.kind == LinkKind::Bluetooth)
        replies.push_back(bluetoothReply(state_));
    else {
        // The receiver first echoes the request, then passes on the mouse's reply.
        replies.push_back(receiver4kReport(request));
        replies.push_back(receiver4kReport(featureReply(state_, query.id)));
    }
    if (never)
        return;
    auto send = [this, link](Outbox& o, std::vector<std::vector<std::uint8_t>> all) {
        for (auto& r : all) {
            if (link.kind == LinkKind::Bluetooth)
                sendToBluetooth(o, std::move(r));
            else
                sendToReceiver(o, link.receiver, CollectionRole::Output, std::move(r));
        }
    };
    if (delay == Milliseconds{0}) {
        send(out, std::move(replies));
        return;
    }
    schedule(delay, [this, send, replies] {
        Outbox o;
        {
            std::lock_guard lock(mutex_);
            send(o, replies);
        }
        flush(o);
    });
}

std::optional<std::vector<std::uint8_t>> VirtualMouse::featureRead(Link link, std::uint8_t id)
{
    std::lock_guard lock(mutex_);
    if (link.kind != LinkKind::Cable && link.kind != LinkKind::Receiver24)
        return std::nullopt;
    if (!present(link) || !mouseBehind(link))
        return std::nullopt;
    const Prepared& p = link.kind == LinkKind::Cable ? cablePrepared_ : slot(link.receiver)->prepared;
    std::vector<std::uint8_t> reply;
    if (id == sim_report::kQuery) {
        reply = queryAcknowledgement(p.query);
    } else {
        if (!p.query || p.query->id != id || p.never || clock_.now() < p.readyAt)
            return std::nullopt;
        reply = p.reply;
    }
    if (faults_.shortReads)
        reply.resize(reply.size() / 2);
    recordSent(link, reply);
    return reply;
}

bool VirtualMouse::shortReads() const
{
    std::lock_guard lock(mutex_);
    return faults_.shortReads;
}

// ---- what the mouse sends

void VirtualMouse::sendToReceiver(Outbox& out, int id, CollectionRole role, std::vector<std::uint8_t> report)
{
    const ReceiverSlot* r = slot(id);
    if (!r || !r->info.plugged || !r->info.linked || !powered_ || faults_.silent)
        return;
    recordSent(Link{r->info.kind, id}, report);
    post(out, [id, role, report = std::move(report)](MouseObserver& o) { o.receiverReport(id, role, report); });
}

void VirtualMouse::sendToBluetooth(Outbox& out, std::vector<std::uint8_t> value)
{
    if (!bluetoothUp_ || faults_.silent)
        return;
    recordSent(Link{LinkKind::Bluetooth, -1}, value);
    post(out, [value = std::move(value)](MouseObserver& o) { o.bluetoothNotification(value); });
}

void VirtualMouse::sendAck(Outbox& out, int receiverId, bool accepted)
{
    if (faults_.dropAcks)
        return;
    auto report = statusInputReport(writeAckPacket(accepted && !faults_.refuseAcks));
    if (ackDelay_ == Milliseconds{0}) {
        sendToReceiver(out, receiverId, CollectionRole::Input, std::move(report));
        return;
    }
    schedule(ackDelay_, [this, receiverId, report] {
        Outbox o;
        {
            std::lock_guard lock(mutex_);
            sendToReceiver(o, receiverId, CollectionRole::Input, report);
        }
        flush(o);
    });
}

void VirtualMouse::broadcast(Outbox& out, const std::function<StatusPacket(LinkKind)>& packetFor)
{
    if (cablePlugged_ && !faults_.silent) {
        const StatusPacket p = packetFor(LinkKind::Cable);
        recordSent(Link{LinkKind::Cable, -1}, statusNotification(p));
        post(out, [p](MouseObserver& o) { o.cableStatus(p); });
    }
    for (const ReceiverSlot& r : receivers_)
        sendToReceiver(out, r.info.id, CollectionRole::Input, statusInputReport(packetFor(r.info.kind)));
    sendToBluetooth(out, statusNotification(packetFor(LinkKind::Bluetooth)));
}

// ---- on the mouse itself

void VirtualMouse::pressDpiButton()
{
    Outbox out;
    {
        std::lock_guard lock(mutex_);
        const std::uint8_t stage = nextEnabledStage(state_, state_.activeStage);
        state_.activeStage = stage;
        broadcast(out, [stage](LinkKind k) { return dpiStagePacket(k, stage); });
    }
    flush(out);
}

void VirtualMouse::selectStage(std::uint8_t stage)
{
    if (stage < 1 || stage > kSimStageCount)
        return;
    Outbox out;
    {
        std::lock_guard lock(mutex_);
        state_.activeStage = stage;
        broadcast(out, [stage](LinkKind k) { return dpiStagePacket(k, stage); });
    }
    flush(out);
}

void VirtualMouse::changePolling(std::uint8_t interval)
{
    if (!isPollingInterval(interval))
        return;
    Outbox out;
    {
        std::lock_guard lock(mutex_);
        state_.pollingInterval = interval;
        broadcast(out, [this](LinkKind k) { return pollingPacket(k, state_); });
    }
    flush(out);
}

void VirtualMouse::changeHighSpeedPolling(std::uint8_t option)
{
    if (option > 6)
        return;
    Outbox out;
    {
        std::lock_guard lock(mutex_);
        state_.highSpeedPolling = option;
        broadcast(out, [this](LinkKind k) { return pollingPacket(k, state_); });
    }
    flush(out);
}

void VirtualMouse::changeLightingMode(std::uint8_t mode)
{
    Outbox out;
    {
        std::lock_guard lock(mutex_);
        state_.lighting.mode = mode;
        broadcast(out, [mode](LinkKind) { return lightingModePacket(mode); });
    }
    flush(out);
}

void VirtualMouse::setBattery(std::uint8_t level)
{
    Outbox out;
    {
        std::lock_guard lock(mutex_);
        state_.batteryLevel = std::min<std::uint8_t>(level, 100);
        broadcast(out, [this](LinkKind) { return batteryPacket(state_); });
    }
    flush(out);
}

void VirtualMouse::setCharging(bool charging)
{
    Outbox out;
    {
        std::lock_guard lock(mutex_);
        state_.charging = charging;
        broadcast(out, [this](LinkKind) { return batteryPacket(state_); });
    }
    flush(out);
}

void VirtualMouse::setBatteryInterval(Milliseconds interval)
{
    std::lock_guard lock(mutex_);
    batteryInterval_ = interval > Milliseconds{0} ? interval : Milliseconds{0};
    const std::uint64_t generation = ++batteryGeneration_;
    if (batteryInterval_ > Milliseconds{0})
        schedule(batteryInterval_, [this, generation] { batteryTick(generation); });
}

void VirtualMouse::batteryTick(std::uint64_t generation)
{
    Outbox out;
    {
        std::lock_guard lock(mutex_);
        if (generation != batteryGeneration_)
            return;
        broadcast(out, [this](LinkKind) { return batteryPacket(state_); });
        schedule(batteryInterval_, [this, generation] { batteryTick(generation); });
    }
    flush(out);
}

void VirtualMouse::setAckDelay(Milliseconds delay)
{
    std::lock_guard lock(mutex_);
    ackDelay_ = delay;
}

// ---- faults and observation

SimFaults VirtualMouse::faults() const
{
    std::lock_guard lock(mutex_);
    return faults_;
}

void VirtualMouse::setFaults(const SimFaults& faults)
{
    std::lock_guard lock(mutex_);
    faults_ = faults;
}

DeviceState VirtualMouse::state() const
{
    std::lock_guard lock(mutex_);
    return state_;
}

void VirtualMouse::setState(const DeviceState& state)
{
    std::lock_guard lock(mutex_);
    state_ = state;
}

MouseStatus VirtualMouse::status() const
{
    std::lock_guard lock(mutex_);
    MouseStatus s;
    s.state = state_;
    s.cablePlugged = cablePlugged_;
    s.bluetoothUp = bluetoothUp_;
    s.powered = powered_;
    for (const ReceiverSlot& r : receivers_)
        s.receivers.push_back(r.info);
    s.faults = faults_;
    s.batteryInterval = batteryInterval_;
    s.ackDelay = ackDelay_;
    s.accepted = accepted_;
    s.refused = refused_;
    s.lost = lost_;
    return s;
}

MacroReadResult VirtualMouse::macroAt(std::uint8_t startPage) const
{
    std::lock_guard lock(mutex_);
    return readMacro(state_.macroPages, startPage);
}

std::vector<ReportLogEntry> VirtualMouse::log() const
{
    std::lock_guard lock(mutex_);
    return {log_.begin(), log_.end()};
}

std::vector<SentPacket> VirtualMouse::sent() const
{
    std::lock_guard lock(mutex_);
    return {sent_.begin(), sent_.end()};
}

int VirtualMouse::acceptedCount() const
{
    std::lock_guard lock(mutex_);
    return accepted_;
}

int VirtualMouse::refusedCount() const
{
    std::lock_guard lock(mutex_);
    return refused_;
}

int VirtualMouse::lostCount() const
{
    std::lock_guard lock(mutex_);
    return lost_;
}

void VirtualMouse::clearLog()
{
    std::lock_guard lock(mutex_);
    log_.clear();
    sent_.clear();
    accepted_ = refused_ = lost_ = 0;
}

} // namespace kestrova
