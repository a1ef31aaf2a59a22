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

bool VirtualMouse::present(const SimLink& link) const
{
    switch (link.kind) {
    case Link::Cable:
        return cablePlugged_;
    case Link::Bluetooth:
        return bluetoothUp_;
    default: {
        const ReceiverSlot* r = slot(link.receiver);
        return r && r->info.kind == link.kind && r->info.plugged;
    }
    }
}

bool VirtualMouse::mouseBehind(const SimLink& link) const
{
    if (!isReceiver(link.kind))
        return true;
    const ReceiverSlot* r = slot(link.receiver);
    return r && r->info.linked && powered_;
}

void VirtualMouse::logEntry(const SimLink& link, Outcome outcome, std::string what, std::string reason, ConstBytes bytes)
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

void VirtualMouse::recordSent(const SimLink& link, const std::vector<std::uint8_t>& bytes)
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

int VirtualMouse::addReceiver(Link kind, ReceiverOptions options)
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

int VirtualMouse::firstReceiver(Link kind) const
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

void VirtualMouse::pull(const SimLink& link, Outbox& out)
{
    switch (link.kind) {
    case Link::Cable:
        cablePlugged_ = false;
        cableChunks_ = {};
        cablePrepared_ = {};
        post(out, [](MouseObserver& o) { o.cablePlugged(false); });
        break;
    case Link::Bluetooth:
        bluetoothUp_ = false;
        post(out, [](MouseObserver& o) { o.bluetoothPresence(false); });
        break;
    default:
        if (ReceiverSlot* r = slot(link.receiver))
            setReceiverPlugged(*r, false, out);
        break;
    }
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

void VirtualMouse::forgetSettings()
{
    std::lock_guard lock(mutex_);
    DeviceState fresh = factoryState();
    fresh.batteryLevel = state_.batteryLevel;
    fresh.charging = state_.charging;
    state_ = fresh;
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
