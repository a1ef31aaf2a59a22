#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "modules/hiddriver_5/cable_presence.h"

namespace kestrova {
namespace {

struct Uevent {
    const char* action;
    const char* devpath;
    bool cableNode;
    std::optional<std::uintptr_t> state; // the state message posted for it
};

void play(CablePresence& presence, const std::vector<Uevent>& events)
{
    for (const Uevent& e : events) {
        SCOPED_TRACE(std::string(e.action) + " " + e.devpath);
        EXPECT_EQ(presence.onUevent(e.action, e.devpath, e.cableNode), e.state);
    }
}

TEST(CablePresence, OnePlugInOfSeveralNodesGivesOneArrivalAndOneRemoval)
{
    CablePresence presence;
    play(presence, {
                       {"add", "/n/hidraw1", true, kCableArrived},
                       {"add", "/n/hidraw2", true, std::nullopt},
                       {"add", "/n/hidraw3", true, std::nullopt},
                       {"change", "/n/hidraw3", true, std::nullopt},
                       {"remove", "/n/hidraw2", false, std::nullopt},
                       {"remove", "/n/hidraw1", false, std::nullopt},
                       {"remove", "/n/hidraw3", false, kCableRemoved},
                       {"add", "/n/hidraw1", true, kCableArrived},
                   });
}

TEST(CablePresence, OtherDevicesAndRepeatsChangeNothing)
{
    CablePresence presence;
    play(presence, {
                       {"add", "/n/hidraw5", false, std::nullopt},
                       {"remove", "/n/hidraw5", false, std::nullopt},
                       {"add", "/n/hidraw1", true, kCableArrived},
                       {"add", "/n/hidraw1", true, std::nullopt},
                       {"remove", "/n/hidraw9", false, std::nullopt},
                   });
    EXPECT_TRUE(presence.plugged());
}

TEST(CablePresence, ACablePresentAtStartIsNotAnnouncedButItsRemovalIs)
{
    CablePresence presence;
    presence.present("/n/hidraw1");
    presence.present("/n/hidraw2");
    play(presence, {
                       {"add", "/n/hidraw2", true, std::nullopt},
                       {"remove", "/n/hidraw1", false, std::nullopt},
                       {"remove", "/n/hidraw2", false, kCableRemoved},
                   });
}

} // namespace
} // namespace kestrova
