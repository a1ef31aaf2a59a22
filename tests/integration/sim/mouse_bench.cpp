/*
 * Connects a virtual mouse over cable, receiver or Bluetooth and runs applies and read-backs
 * through the transport. A connect call has to come first: it opens the handles and sets the
 * connection flags in mode that the later jobs work with. Answers come back by two routes: a pass
 * repeated on the clock collects the 2.4 GHz receiver's acknowledgements, and a GATT subscription
 * decodes Bluetooth replies into the record being read. Both callbacks hold a pointer to the
 * bench, so it must stay in place while they can run.
 */
#include "mouse_bench.h"

#include <array>

#include "protocol/apply_profile.h"
#include "protocol/query_profile.h"

namespace kestrova::test {

std::string pathName(Path path)
{
    switch (path) {
    case Path::Cable:
        return "Cable";
    case Path::Receiver24:
        return "Receiver24";
    case Path::Bluetooth:
        return "Bluetooth";
    }
    return "?";
}

// Tries each matching characteristic in turn until a write succeeds; a failed write moves on to
// the next, and false means that none took the report.
bool GattReportWriter::writeReport(std::span<const std::uint8_t> report)
{
    for (const GattService& service : port_.services())
        for (const GattCharacteristic& c : service.characteristics)
            if (c.uuid == kGattWriteCharacteristic && c.writable && port_.write(service.path, c.uuid, report))
                return true;
    return false;
}

MouseBench::MouseBench() = default;

void MouseBench::connect(Path path)
{
    switch (path) {
    case Path::Cable:
        mouse.plugCable(true);
        cable.setVidPid(kMouseVendorId, kCableProductId);
        ASSERT_TRUE(cable.openFeatureDevice());
        mode.wiredState = WIRED_OPEN;
        break;
    case Path::Receiver24: {
        receiverId = mouse.addReceiver(Link::Receiver24);
        // The receiver shows up as several HID devices, told apart by usage page and usage. A
        // handle left at 0 means not found or not opened, which the assertions below catch.
        for (const HidDeviceInfo& d : hid.enumerate(kSimReceiverVendorId, kSimReceiver24ProductId)) {
            if (d.usagePage == 0x000B && d.usage == 0x0000)
                output = hid.openPath(d.path);
            if (d.usagePage == 0x000A && d.usage == 0x0000)
                input = hid.openPath(d.path);
        }
        ASSERT_NE(output, 0u);
        ASSERT_NE(input, 0u);
        // listenPass reads until nothing is left, so a read on an empty queue has to return at
        // once.
        hid.setNonblocking(input, true);
        mode.receiver24Output = output;
        mode.receiver24Input = input;
        mode.receiver24Connected = true;
        clock.callAfter(Milliseconds{10}, [this] { listenPass(); });
        break;
    }
    case Path::Bluetooth:
        mouse.setBluetooth(true);
        mode.bleConnected = true;
        for (const GattService& s : gatt.services())
            gatt.subscribe(s.path, kGattNotifyCharacteristic, [this](std::span<const std::uint8_t> value) {
                // Replies that come while no read-back is running find bleTarget_ null and are
                // dropped.
                if (!value.empty() && value[0] == 0xA0 && bleTarget_)
                    decodeBleQueryReply(*bleTarget_, value);
            });
        break;
    }
}

// Sets the same input and output members as the 2.4 GHz case, so the later call wins. It starts no
// listening pass.
void MouseBench::connect4kOnly()
{
    receiverId = mouse.addReceiver(Link::Receiver4kA);
    for (const HidDeviceInfo& d : hid.enumerate(kSimReceiverVendorId, kSimReceiver4kProductId)) {
        if (d.usagePage == 0xFF00 && d.usage == 0x0001)
            output = hid.openPath(d.path);
        if (d.usagePage == 0x000A && d.usage == 0x0000)
            input = hid.openPath(d.path);
    }
    ASSERT_NE(output, 0u);
    mode.receiver4kAOutput = output;
    mode.receiver4kAInput = input;
    mode.receiver4kAConnected = true;
}

// The listener's job as far as the transport needs it: acknowledgements into writeAcknowledged.
void MouseBench::listenPass()
{
    std::array<std::uint8_t, 100> buffer{};
    // Empties the queue, so the last acknowledgement wins: 03 03 50 00 sets the flag to true, and
    // any other fourth byte sets it to false.
    while (hid.read(input, buffer) > 0)
        if (buffer[0] == 3 && buffer[1] == 3 && buffer[2] == 0x50)
            mode.writeAcknowledged = buffer[3] == 0;
    // Schedules itself again, which keeps the pass running every 10 ms of the bench's clock.
    clock.callAfter(Milliseconds{10}, [this] { listenPass(); });
}

ApplyResult MouseBench::applyThroughTransport(const ProfileConfig& selected, const ProfileConfig& lastApplied,
                                              bool fullApply, const ChangeSet& unconfirmed)
{
    transport.startJob();
    return applyProfile(
        selected, lastApplied, fullApply,
        [this](std::span<const std::uint8_t> report) { return transport.writeReport(report); }, unconfirmed);
}

ReadBackResult MouseBench::queryThroughTransport(ProfileConfig& record)
{
    // Set only for the length of the query, as the record belongs to the caller; clearing it keeps
    // a late notification from writing into a record that may be gone.
    bleTarget_ = &record;
    const ReadBackResult result = queryProfile(record, QueryPorts{mode, transport, clock, &bleWriter, {}});
    bleTarget_ = nullptr;
    return result;
}

// Lists the accepted reports in log order, counted from the last clearLog; refused ones are left
// out.
std::vector<std::string> MouseBench::acceptedReports() const
{
    std::vector<std::string> names;
    for (const ReportLogEntry& e : mouse.log())
        if (e.outcome == Outcome::Accepted)
            names.push_back(e.what);
    return names;
}

} // namespace kestrova::test
