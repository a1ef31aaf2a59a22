/*
 * Backs a test fixture that drives one virtual mouse through simulated cable, HID, Bluetooth and
 * device events, and builds raw reports by hand. Callbacks append what arrives to lists in the
 * fixture, while receiver input waits in the HID simulation until `drain` reads it. A receiver
 * must be added to the mouse before `open` can find it.
 */
#include "sim_rig.h"

namespace kestrova::test {

ByteVector sealed(ByteVector report, std::size_t at)
{
    unsigned sum = 0;
    for (std::size_t i = 3; i < at; ++i)
        sum += report[i];
    report[at] = static_cast<std::uint8_t>(sum >> 8);
    report[at + 1] = static_cast<std::uint8_t>(sum);
    return report;
}

std::vector<ByteVector> chunksOf(const ByteVector& page)
{
    std::vector<ByteVector> chunks;
    for (std::size_t k = 0; k < 3; ++k) {
        ByteVector c(64, 0);
        c[0] = 0x09;
        // Matches the bytes in use, four of header plus data: 4 + 60 = 64 (0x40) twice, then 4 + 8
        // = 12 (0x0C) for the rest of the 128.
        c[1] = k < 2 ? 0x40 : 0x0C;
        c[2] = page[2];
        c[3] = static_cast<std::uint8_t>(k);
        for (std::size_t i = 0; i < 60 && 60 * k + i < 128; ++i)
            c[4 + i] = page[3 + 60 * k + i];
        chunks.push_back(c);
    }
    return chunks;
}

std::string upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

SimRig::SimRig()
{
    events.start([this](const DeviceChange& change) { changes.push_back(change); });
}

void SimRig::connectCable()
{
    mouse.plugCable(true);
    cable.setVidPid(0x1D57, 0x2403);
    cable.openDevMonitor([this](const CableEvent& event) { monitor.push_back(event); });
    ASSERT_TRUE(cable.openFeatureDevice());
}

HidHandle SimRig::open(int id, CollectionRole role)
{
    const auto r = mouse.receiver(id);
    if (!r)
        return 0;
    const std::string path = collectionPath(r->id, r->kind, role);
    return path.empty() ? 0 : hid.openPath(path);
}

std::vector<ByteVector> SimRig::drain(HidHandle handle)
{
    hid.setNonblocking(handle, true);
    std::vector<ByteVector> reports;
    for (;;) {
        ByteVector buffer(100, 0);
        const int n = hid.read(handle, buffer);
        // Zero and errors both end the loop, so a failed read looks like an empty queue. The
        // handle stays nonblocking afterwards.
        if (n <= 0)
            return reports;
        buffer.resize(static_cast<std::size_t>(n));
        reports.push_back(buffer);
    }
}

int SimRig::subscribeBluetooth()
{
    return gatt.subscribe(bluetoothServicePath(), kGattNotifyCharacteristic,
                          [this](std::span<const std::uint8_t> v) { notifications.emplace_back(v.begin(), v.end()); });
}

ByteVector query4k(std::uint8_t id, std::uint8_t length)
{
    ByteVector r(64, 0);
    const ByteVector head{0x04, 0x0C, 0xA0, id, length, 0x01, 0, 0, 0, 0};
    unsigned sum = 0;
    // Unlike `sealed`, this sums from byte 0: id 6 and length 9 give 0xC0, stored as 0x00, 0xC0.
    for (std::size_t i = 0; i < head.size(); ++i) {
        r[i] = head[i];
        sum += head[i];
    }
    r[10] = static_cast<std::uint8_t>(sum >> 8);
    r[11] = static_cast<std::uint8_t>(sum);
    return r;
}

} // namespace kestrova::test
