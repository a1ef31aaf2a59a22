#include "connection/receiver_family.h"

#include <algorithm>
#include <iterator>

#include "common/messages.h"

namespace kestrova {

namespace {

constexpr FamilyTraits k24Traits{
    .kind = Link::Receiver24,
    .productId = kReceiver24ProductId,
    .outputUsagePage = 0x000B,
    .outputUsage = 0x0000,
    .inputUsagePage = 0x000A,
    .inputUsage = 0x0000,
    .listenerLimit = 6,
    .boundSlot = 4,
    .watchdogTimer = TimerId::Watchdog24G,
    .transportOutput = &ConnectionMode::receiver24Output,
    .transportInput = &ConnectionMode::receiver24Input,
};
constexpr FamilyTraits k4kATraits{
    .kind = Link::Receiver4kA,
    .productId = kReceiver4kProductId,
    .outputUsagePage = 0xFF00,
    .outputUsage = 0x0001,
    .inputUsagePage = 0x000A,
    .inputUsage = 0x0000,
    .listenerLimit = 1,
    .boundSlot = 0,
    .watchdogTimer = TimerId::Watchdog4kA,
    .transportOutput = &ConnectionMode::receiver4kAOutput,
    .transportInput = &ConnectionMode::receiver4kAInput,
};
constexpr FamilyTraits k4kBTraits{
    .kind = Link::Receiver4kB,
    .productId = kReceiver4kProductId,
    .outputUsagePage = 0xFF01,
    .outputUsage = 0x0002,
    .inputUsagePage = 0xFF00,
    .inputUsage = 0x0001,
    .listenerLimit = 1,
    .boundSlot = 0,
    .watchdogTimer = TimerId::Watchdog4kB,
    .transportOutput = &ConnectionMode::receiver4kBOutput,
    .transportInput = &ConnectionMode::receiver4kBInput,
};

static_assert(k24Traits.listenerLimit <= kFamilyListCapacity && k4kATraits.listenerLimit <= kFamilyListCapacity &&
              k4kBTraits.listenerLimit <= kFamilyListCapacity);

// Zeroes a copy of a removed handle; returns whether there was one.
bool forget(HidHandle& copy, HidHandle handle)
{
    if (handle == 0 || copy != handle)
        return false;
    copy = 0;
    return true;
}

} // namespace

const FamilyTraits& familyTraits(Link kind)
{
    if (kind == Link::Receiver4kA)
        return k4kATraits;
    if (kind == Link::Receiver4kB)
        return k4kBTraits;
    return k24Traits;
}

ReceiverFamily::ReceiverFamily(Link kind, ReceiverServices& services)
    : services_(services), traits_(familyTraits(kind))
{
    // A read announces itself without allocating.
    readingNow_.reserve(2 * kFamilyListCapacity);
}

ReceiverFamily::~ReceiverFamily()
{
    stopListeners();
    std::vector<HidDevice> closing;
    {
        std::lock_guard lock(mutex_);
        closing.swap(owned_);
    }
    closeDevices(closing);
}

void ReceiverFamily::nameForHandoff(HidHandle handle, const std::string& path)
{
    if (services_.handoff)
        services_.handoff->nameHandle(handle, path);
}

void ReceiverFamily::closeDevices(std::vector<HidDevice>& devices)
{
    if (services_.handoff)
        for (const HidDevice& d : devices)
            services_.handoff->forgetHandle(d.get());
    devices.clear();
}

void ReceiverFamily::stopListeners()
{
    retireListeners();
    // Joined as the list goes; the stop requests went out first, so they wind down in parallel.
    retired_.clear();
}

void ReceiverFamily::retireListeners()
{
    for (ListenerThread& t : threads_) {
        t.thread.request_stop();
        retired_.push_back(std::move(t));
    }
    threads_.clear();
    std::erase_if(retired_, [](const ListenerThread& t) { return t.ended->load(); });
}

void ReceiverFamily::enumerate()
{
    // The old listeners may still be inside a read; they never touch the new records.
    retireListeners();
    {
        std::lock_guard lock(mutex_);
        outputs_.clear();
        inputs_.clear();
        bound_ = {};
        listeners_.fill({});
        listenerCount_ = 0;
        for (auto& h : pollHandles_)
            h.store(0);
    }
    closeUnusedHandles();

    std::vector<DeviceSlot> outputs;
    std::vector<DeviceSlot> inputs;
    std::vector<HidDevice> opened;
    HidApi& hid = services_.hid;
    const auto record = [&](std::vector<DeviceSlot>& list, const HidDeviceInfo& info, bool output) {
        // Collections beyond the list's capacity are not opened at all.
        if (list.size() >= kFamilyListCapacity)
            return;
        const HidHandle handle = hid.openPath(info.path);
        if (handle == 0)
            return;
        opened.emplace_back(hid, handle);
        nameForHandoff(handle, info.path);
        DeviceSlot slot;
        (output ? slot.outputHandle : slot.inputHandle) = handle;
        slot.path = info.path;
        slot.index = static_cast<int>(list.size());
        slot.instanceKey = info.instanceKey;
        list.push_back(std::move(slot));
    };
    for (const HidDeviceInfo& info : hid.enumerate(kMouseVendorId, traits_.productId)) {
        if (info.usagePage == traits_.outputUsagePage && info.usage == traits_.outputUsage)
            record(outputs, info, true);
        if (info.usagePage == traits_.inputUsagePage && info.usage == traits_.inputUsage)
            record(inputs, info, false);
    }

    const std::size_t listeners = std::min(inputs.size(), traits_.listenerLimit);
    for (std::size_t i = 0; i < listeners; ++i)
        hid.setNonblocking(inputs[i].inputHandle, true);
    {
        std::lock_guard lock(mutex_);
        for (HidDevice& d : opened)
            owned_.push_back(std::move(d));
        outputs_ = std::move(outputs);
        inputs_ = std::move(inputs);
        listenerCount_ = listeners;
        for (std::size_t i = 0; i < listeners; ++i)
            pollHandles_[i].store(inputs_[i].inputHandle);
    }
    if (services_.handoff) {
        for (std::size_t i = 0; i < listeners; ++i) {
            auto ended = std::make_shared<std::atomic<bool>>(false);
            const HidHandle handle = pollHandles_[i].load();
            // Attached before the thread runs, so that a transport read asked for from now on is
            // served by it; the thread detaches when it ends.
            services_.handoff->attachListener(handle);
            std::jthread thread([this, i, handle, ended](std::stop_token stop) {
                listenerLoop(stop, i, handle);
                ended->store(true);
            });
            threads_.push_back(ListenerThread{std::move(ended), std::move(thread)});
        }
    }
}

bool ReceiverFamily::removeCollection(const std::string& node)
{
    bool boundCleared = false;
    {
        std::lock_guard lock(mutex_);
        // The removal names the node as the HID library lists it.
        const auto matches = [&](const DeviceSlot& s) { return !s.path.empty() && s.path == node; };
        std::vector<HidHandle> removed;
        for (std::size_t i = 0; i < inputs_.size(); ++i) {
            if (!matches(inputs_[i]))
                continue;
            removed.push_back(inputs_[i].inputHandle);
            inputs_[i] = {};
            pollHandles_[i].store(0);
        }
        for (DeviceSlot& out : outputs_) {
            if (!matches(out))
                continue;
            removed.push_back(out.outputHandle);
            out = {};
        }
        if (matches(bound_)) {
            removed.push_back(bound_.outputHandle);
            bound_ = {};
            boundCleared = true;
        }
        for (HidHandle h : removed)
            forgetHandle(h);
    }
    closeUnusedHandles();
    return boundCleared;
}

// Lock held. Copies of a removed handle stay in other records (an output entry keeps the input
// handle of its listener); none of them may be used again.
void ReceiverFamily::forgetHandle(HidHandle handle)
{
    for (DeviceSlot& out : outputs_)
        forget(out.inputHandle, handle);
    forget(bound_.inputHandle, handle);
    forget(bound_.outputHandle, handle);
    HidHandle expected = handle;
    (services_.mode.*traits_.transportOutput).compare_exchange_strong(expected, 0);
    expected = handle;
    (services_.mode.*traits_.transportInput).compare_exchange_strong(expected, 0);
}

// Lock held.
bool ReceiverFamily::referenced(HidHandle handle) const
{
    const auto holds = [handle](const DeviceSlot& s) { return s.outputHandle == handle || s.inputHandle == handle; };
    if (std::any_of(outputs_.begin(), outputs_.end(), holds) || std::any_of(inputs_.begin(), inputs_.end(), holds) ||
        holds(bound_))
        return true;
    if (std::find(readingNow_.begin(), readingNow_.end(), handle) != readingNow_.end())
        return true;
    return (services_.mode.*traits_.transportOutput).load() == handle ||
           (services_.mode.*traits_.transportInput).load() == handle;
}

void ReceiverFamily::closeUnusedHandles()
{
    std::vector<HidDevice> closing;
    {
        std::lock_guard lock(mutex_);
        const auto unused = std::stable_partition(owned_.begin(), owned_.end(),
                                                  [this](const HidDevice& d) { return referenced(d.get()); });
        std::move(unused, owned_.end(), std::back_inserter(closing));
        owned_.erase(unused, owned_.end());
    }
    // The handles close here, outside the lock.
    closeDevices(closing);
}

std::size_t ReceiverFamily::listenerCount() const
{
    std::lock_guard lock(mutex_);
    return listenerCount_;
}

std::vector<DeviceSlot> ReceiverFamily::outputs() const
{
    std::lock_guard lock(mutex_);
    return outputs_;
}

std::vector<DeviceSlot> ReceiverFamily::inputs() const
{
    std::lock_guard lock(mutex_);
    return inputs_;
}

DeviceSlot ReceiverFamily::boundSlot() const
{
    std::lock_guard lock(mutex_);
    return bound_;
}

int ReceiverFamily::listenerBinding(std::size_t listener) const
{
    std::lock_guard lock(mutex_);
    return listener < listeners_.size() ? listeners_[listener].binding : -1;
}

bool ReceiverFamily::listenerClaimed(std::size_t listener) const
{
    std::lock_guard lock(mutex_);
    return listener < listeners_.size() && listeners_[listener].claimed;
}

std::size_t ReceiverFamily::openHandleCount() const
{
    std::lock_guard lock(mutex_);
    return owned_.size();
}

} // namespace kestrova
