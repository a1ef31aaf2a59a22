#include <gtest/gtest.h>

#include <vector>

#include "modules/hiddriver_5/cable_status.h"

namespace kestrova {
namespace {

TEST(CableStatus, InputReportsBecomeMonitorMessagesInThePackingTheProgramDecodes)
{
    struct Case {
        const char* label;
        std::vector<std::uint8_t> report;
        std::optional<MonitorPost> post;
    };
    const Case cases[] = {
        // report id, type, code, value, level
        {"DPI stage 3", {3, 3, 0x10, 0x30, 0}, MonitorPost{0x1003, 0x0030}},
        {"battery 87 %", {3, 3, 0x41, 1, 87, 0, 0}, MonitorPost{0x4103, 87 * 256 + 1}},
        {"write acknowledged", {3, 3, 0x50, 0, 0}, MonitorPost{0x5003, 0}},
        {"high bytes", {3, 0xFE, 0xFF, 0xFD, 0xFC}, MonitorPost{0xFFFE, 0xFCFD}},
        {"another report id", {2, 3, 0x10, 0x30, 0}, std::nullopt},
        {"too short", {3, 3, 0x10, 0x30}, std::nullopt},
        {"empty", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(statusPostOf(c.report), c.post);
    }
}

TEST(CableStatus, ChoosesTheCollectionsTheMouseAnswersOn)
{
    struct Case {
        const char* label;
        std::vector<CableCollection> collections;
        CablePaths paths;
    };
    const Case cases[] = {
        {"report and status collections",
         {{"/dev/hidraw1", 0x0001, 0x0002}, {"/dev/hidraw2", 0x000A, 0}, {"/dev/hidraw3", 0x000B, 0}},
         {"/dev/hidraw3", "/dev/hidraw2"}},
        {"one node with both", {{"/dev/hidraw1", 0x0001, 0x0002}, {"/dev/hidraw2", 0x000B, 0}, {"/dev/hidraw2", 0x000A, 0}},
         {"/dev/hidraw2", "/dev/hidraw2"}},
        {"vendor page only", {{"/dev/hidraw1", 0x0001, 0x0006}, {"/dev/hidraw4", 0xFF00, 1}},
         {"/dev/hidraw4", "/dev/hidraw4"}},
        {"status collection only", {{"/dev/hidraw1", 0x0001, 0x0002}, {"/dev/hidraw2", 0x000A, 0}},
         {"/dev/hidraw2", "/dev/hidraw2"}},
        {"plain mouse only", {{"/dev/hidraw1", 0x0001, 0x0002}}, {"/dev/hidraw1", "/dev/hidraw1"}},
        {"nothing", {}, {"", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(chooseCablePaths(c.collections), c.paths);
    }
}

} // namespace
} // namespace kestrova
