/*
 * Logs the transfers made through the fake cable, HID and BLE ports and answers them as the test
 * scripted. A transfer is logged first, then the test's callback runs if there is one, and the
 * result comes from that callback, a queue or a default. The fakes hold their CallLog by
 * reference, so those given the same log share one timeline in call order.
 */
#include "support/recording_ports.h"

namespace kestrova::test {

namespace {
// With {3} queued and a fallback of 64, the first call returns 3 and the next one 64.
int take(std::deque<int>& queue, int fallback)
{
    if (queue.empty())
        return fallback;
    const int v = queue.front();
    queue.pop_front();
    return v;
}
} // namespace

void CallLog::add(std::string op, std::span<const std::uint8_t> bytes, HidHandle handle)
{
    // The bytes are copied, so the entry stays as it was when the caller reuses its buffer.
    calls_.push_back(PortCall{std::move(op), {bytes.begin(), bytes.end()}, handle, clock_.now().count()});
}

std::vector<std::string> CallLog::ops() const
{
    std::vector<std::string> out;
    for (const auto& c : calls_)
        out.push_back(c.op);
    return out;
}

std::vector<long long> CallLog::times() const
{
    std::vector<long long> out;
    for (const auto& c : calls_)
        out.push_back(c.atMs);
    return out;
}

std::vector<PortCall> CallLog::only(const std::string& op) const
{
    std::vector<PortCall> out;
    for (const auto& c : calls_)
        if (c.op == op)
            out.push_back(c);
    return out;
}

int RecordingCable::setFeature(std::span<const std::uint8_t> report)
{
    log_.add("setFeature", report);
    if (onSetFeature)
        onSetFeature(report);
    // Taken after onSetFeature has run, so the callback can still queue the result of this very
    // call.
    return take(setFeatureResults, setFeatureFails ? kTransferFailed : static_cast<int>(report.size()));
}

int RecordingCable::getFeature(std::span<std::uint8_t> buffer)
{
    // Logged before it is filled, so the entry holds what the caller passed in, not the reply.
    log_.add("getFeature", buffer);
    return onGetFeature ? onGetFeature(buffer) : kTransferFailed;
}

std::vector<HidDeviceInfo> RecordingHid::enumerate(std::uint16_t vendorId, std::uint16_t productId)
{
    std::vector<HidDeviceInfo> found;
    // An id of 0 matches anything: (0, 0) lists all devices, (5, 0) those of vendor 5.
    for (const HidDeviceInfo& d : devices)
        if ((vendorId == 0 || d.vendorId == vendorId) && (productId == 0 || d.productId == productId))
            found.push_back(d);
    return found;
}

int RecordingHid::read(HidHandle handle, std::span<std::uint8_t> buffer)
{
    log_.add("read", {}, handle);
    return onRead ? onRead(handle, buffer) : -1;
}

int RecordingHid::write(HidHandle handle, std::span<const std::uint8_t> data)
{
    log_.add("write", data, handle);
    return writeResult;
}

int RecordingHid::sendFeatureReport(HidHandle handle, std::span<const std::uint8_t> data)
{
    log_.add("sendFeature", data, handle);
    if (onSendFeature)
        onSendFeature(data);
    return take(sendFeatureResults, sendFeatureDefault);
}

int RecordingHid::getFeatureReport(HidHandle handle, std::span<std::uint8_t> buffer)
{
    log_.add("getFeatureReport", buffer, handle);
    return onGetFeature ? onGetFeature(buffer) : -1;
}

bool RecordingBle::writeReport(std::span<const std::uint8_t> report)
{
    log_.add("ble", report);
    if (onWrite)
        onWrite();
    // The queue holds ints, so the default is passed as 1 or 0, and a nonzero value means success.
    return take(results, result ? 1 : 0) != 0;
}

} // namespace kestrova::test
