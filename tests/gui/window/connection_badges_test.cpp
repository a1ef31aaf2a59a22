// The connection badges of the device page: each shows a connection that is up, for every
// connection of the virtual mouse alone and in pairs; each 4 kHz receiver has its own.

#include <chrono>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "../device_page/device_page_rig.h"
#include "protocol/connection_mode.h"

namespace kestrova::test {
namespace {

struct BadgeCase {
    std::vector<Link> links;
    std::set<std::string> badges; // shown once every link is up
};

std::string testName(Link kind)
{
    switch (kind) {
    case Link::Cable: return "Cable";
    case Link::Receiver24: return "Receiver24";
    case Link::Receiver4kA: return "Receiver4kA";
    case Link::Receiver4kB: return "Receiver4kB";
    case Link::Bluetooth: return "Bluetooth";
    }
    return "Unknown";
}

std::string caseName(const BadgeCase& c)
{
    std::string name;
    for (Link kind : c.links)
        name += (name.empty() ? "" : "And") + testName(kind);
    return name;
}

void PrintTo(const BadgeCase& c, std::ostream* os) { *os << caseName(c); }

constexpr const char* kAllBadges[] = {"ms_5_wired", "ms_5_wireless", "ms_5_wireless_4k", "ms_5_wireless_4k_b", "ms_5_BLE"};

class ConnectionBadgesTest : public DevicePageFixture, public ::testing::WithParamInterface<BadgeCase> {
protected:
    ConnectionBadgesTest() : DevicePageFixture(GetParam().links) {}

    std::set<std::string> shownBadges()
    {
        std::set<std::string> shown;
        for (const char* badge : kAllBadges)
            if (!widget<QWidget>(badge)->isHidden())
                shown.insert(badge);
        return shown;
    }
};

TEST_P(ConnectionBadgesTest, EachBadgeShowsAConnectionThatIsUp)
{
    // Before the receivers have heard from the mouse, only what is up already may show.
    const std::set<std::string>& expected = GetParam().badges;
    for (const std::string& badge : shownBadges())
        EXPECT_TRUE(expected.contains(badge)) << badge << " shown before its connection came up";

    // Receivers count as up once the mouse's first battery report has come through them.
    backend->simulation()->clock().advance(std::chrono::milliseconds(2100));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownBadges() == expected; }, 5000));
    idle();
    EXPECT_EQ(shownBadges(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    AloneAndInPairs, ConnectionBadgesTest,
    ::testing::Values(BadgeCase{{Link::Cable}, {"ms_5_wired"}},
                      BadgeCase{{Link::Receiver24}, {"ms_5_wireless"}},
                      BadgeCase{{Link::Receiver4kA}, {"ms_5_wireless_4k"}},
                      BadgeCase{{Link::Receiver4kB}, {"ms_5_wireless_4k_b"}},
                      BadgeCase{{Link::Bluetooth}, {"ms_5_BLE"}},
                      BadgeCase{{Link::Cable, Link::Receiver24}, {"ms_5_wired", "ms_5_wireless"}},
                      BadgeCase{{Link::Cable, Link::Receiver4kA}, {"ms_5_wired", "ms_5_wireless_4k"}},
                      BadgeCase{{Link::Cable, Link::Bluetooth}, {"ms_5_wired", "ms_5_BLE"}},
                      BadgeCase{{Link::Receiver24, Link::Receiver4kA}, {"ms_5_wireless", "ms_5_wireless_4k"}},
                      BadgeCase{{Link::Receiver24, Link::Bluetooth}, {"ms_5_wireless", "ms_5_BLE"}},
                      // The virtual mouse reports through family A when both are plugged in.
                      BadgeCase{{Link::Receiver4kA, Link::Receiver4kB}, {"ms_5_wireless_4k"}},
                      BadgeCase{{Link::Receiver4kA, Link::Bluetooth}, {"ms_5_wireless_4k", "ms_5_BLE"}}),
    [](const ::testing::TestParamInfo<BadgeCase>& c) { return caseName(c.param); });

} // namespace
} // namespace kestrova::test
