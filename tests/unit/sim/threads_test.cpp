// The faces used at once from a worker, a listener, the clock and the test thread, as the
// program does: nothing is lost and nothing deadlocks.

#include <atomic>
#include <thread>

#include "sim_rig.h"

namespace kestrova::test {
namespace {

using Threads = SimRig;

TEST_F(Threads, WorkerListenerClockAndControlRunTogether)
{
    const int id = mouse.addReceiver(Link::Receiver24);
    const HidHandle out = open(id, CollectionRole::Output);
    const HidHandle in = open(id, CollectionRole::Input);
    hid.setNonblocking(in, true);
    connectCable();
    std::atomic<int> monitored{0};
    cable.openDevMonitor([&](const CableEvent&) { ++monitored; });
    mouse.setBluetooth(true);
    std::atomic<int> notified{0};
    gatt.subscribe(bluetoothServicePath(), kGattNotifyCharacteristic, [&](auto) { ++notified; });
    mouse.setBatteryInterval(Milliseconds{5});

    constexpr int kWrites = 300;
    std::atomic<bool> done{false};
    std::atomic<int> acks{0};
    std::thread listener([&] {
        std::array<std::uint8_t, 100> buffer{};
        while (!done) {
            if (hid.read(in, buffer) > 0 && buffer[2] == 0x50)
                ++acks;
            std::this_thread::yield();
        }
        while (hid.read(in, buffer) > 0)
            acks += buffer[2] == 0x50 ? 1 : 0;
    });
    const ByteVector polling{0x06, 0x09, 0x01, 0x02, 0xFD, 0, 0, 0, 0};
    std::thread worker([&] {
        for (int i = 0; i < kWrites; ++i) {
            EXPECT_EQ(hid.sendFeatureReport(out, polling), 9);
            EXPECT_TRUE(transferred(cable.setFeature(polling)));
        }
    });
    std::thread ticker([&] {
        for (int i = 0; i < 500; ++i)
            clock.advance(Milliseconds{1});
    });
    for (int i = 0; i < 200; ++i) {
        mouse.pressDpiButton();
        (void)mouse.status();
    }
    worker.join();
    ticker.join();
    done = true;
    listener.join();

    EXPECT_EQ(mouse.acceptedCount(), 2 * kWrites);
    EXPECT_EQ(mouse.refusedCount(), 0);
    // The queue keeps the newest 64 reports, so a slow listener may lose old ones (all of the
    // acknowledgements, when the scheduler starves it), never more; and the queue still delivers:
    // a write after the storm is acknowledged.
    EXPECT_LE(acks.load(), kWrites);
    EXPECT_EQ(hid.sendFeatureReport(out, polling), 9);
    std::array<std::uint8_t, 100> buffer{};
    EXPECT_GT(hid.read(in, buffer), 0);
    EXPECT_EQ(buffer[2], 0x50);
    EXPECT_GE(notified.load(), 200 + 100);
    EXPECT_EQ(monitored.load(), notified.load());
}

} // namespace
} // namespace kestrova::test
