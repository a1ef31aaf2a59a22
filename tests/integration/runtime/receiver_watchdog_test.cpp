// The 2.4 GHz connection stays up while the mouse sends its battery packets and goes down six
// seconds after the last packet of a mouse that was switched off; the next packet brings it back.

#include <gtest/gtest.h>

#include "common/messages.h"
#include "runtime_rig.h"

namespace kestrova::test {
namespace {

using namespace std::chrono_literals;

// When the mouse last sent something to the receiver.
std::optional<Milliseconds> lastPacketTime(const VirtualMouse& mouse)
{
    std::optional<Milliseconds> last;
    for (const SentPacket& p : mouse.sent())
        if (p.link.kind == Link::Receiver24)
            last = p.time;
    return last;
}

TEST(ReceiverWatchdog, BatteryPacketsKeepTheConnectionSilenceEndsItAfterSixSeconds)
{
    RuntimeRig rig;
    rig.mouse.addReceiver(Link::Receiver24);
    rig.mouse.setBatteryInterval(2000ms);
    rig.start();
    ASSERT_TRUE(rig.runUntil([&] { return rig.mode().receiver24Connected.load(); }, 2100ms));

    // Twenty seconds, more than three watchdog periods: every battery packet restarts it.
    for (int step = 0; step < 2000; ++step) {
        rig.run(kStep);
        ASSERT_TRUE(rig.mode().receiver24Connected.load()) << "at " << rig.clock.now().count() << " ms";
    }
    EXPECT_TRUE(rig.window.running(TimerId::Watchdog24G));

    rig.mouse.setPowered(false);
    const std::optional<Milliseconds> last = lastPacketTime(rig.mouse);
    ASSERT_TRUE(last);
    rig.view.clear();
    ASSERT_TRUE(rig.runUntil([&] { return !rig.mode().receiver24Connected.load(); }, 7000ms));

    // The packet is read on the pass after it was sent, so the end comes within one step of six
    // seconds after it.
    const Milliseconds silence = rig.clock.now() - *last;
    EXPECT_GE(silence, 6000ms);
    EXPECT_LE(silence, 6000ms + kStep);
    EXPECT_FALSE(rig.mode().anyConnected.load());
    EXPECT_FALSE(rig.window.running(TimerId::Watchdog24G));
    EXPECT_EQ(rig.view.lines(),
              (std::vector<std::string>{"hide ms_5_wireless", "modes", "hide option_device_5",
                                        "deselect option_device_5", "tab device_tab_switch=0"}));

    // Switched on again, the mouse's next battery packet brings the connection back.
    rig.mouse.setPowered(true);
    EXPECT_TRUE(rig.runUntil([&] { return rig.mode().receiver24Connected.load(); }, 2100ms));
    EXPECT_TRUE(rig.window.running(TimerId::Watchdog24G));
}

TEST(ReceiverWatchdog, UnpluggingTheReceiverEndsTheConnectionAtOnce)
{
    RuntimeRig rig;
    const int receiver = rig.mouse.addReceiver(Link::Receiver24);
    rig.mouse.setBatteryInterval(2000ms);
    rig.start();
    ASSERT_TRUE(rig.runUntil([&] { return rig.mode().receiver24Connected.load(); }, 2100ms));

    // The removal of its output collection, not the watchdog, turns the connection off.
    rig.mouse.plugReceiver(receiver, false);

    EXPECT_FALSE(rig.mode().receiver24Connected.load());
    EXPECT_EQ(rig.mode().receiver24Output.load(), 0u);
    EXPECT_EQ(rig.hid.openHandles(), 0u);
}

} // namespace
} // namespace kestrova::test
