// The value of --simulate: which connections the virtual mouse comes up with, and a clear refusal
// of anything else.

#include <gtest/gtest.h>

#include "sim/simulated_devices.h"

namespace kestrova::test {
namespace {

TEST(SimulateOption, NamesTheConnections)
{
    constexpr auto cable = Link::Cable;
    constexpr auto r24 = Link::Receiver24;
    constexpr auto r4kA = Link::Receiver4kA;
    constexpr auto r4kB = Link::Receiver4kB;
    constexpr auto ble = Link::Bluetooth;
    const struct {
        std::string_view value;
        std::vector<Link> connections;
    } cases[] = {
        {"", {r24}},
        {"  ", {r24}},
        {"cable", {cable}},
        {"2.4g", {r24}},
        {"4k-a", {r4kA}},
        {"4k-b", {r4kB}},
        {"ble", {ble}},
        {"cable,2.4g,4k-a,4k-b,ble", {cable, r24, r4kA, r4kB, ble}},
        {"ble,cable", {ble, cable}},
        {"cable, ble", {cable, ble}},
        // A second receiver of a kind is a second receiver; a second cable is the same cable.
        {"2.4g,2.4g", {r24, r24}},
        {"cable,ble,cable,ble", {cable, ble}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.value));
        const SimulateOption option = parseSimulateOption(c.value);
        EXPECT_TRUE(option.ok()) << option.error;
        EXPECT_EQ(option.connections, c.connections);
    }
}

TEST(SimulateOption, RefusesWhatItDoesNotKnow)
{
    const struct {
        std::string_view value;
        std::string_view named; // the part the message must quote
    } cases[] = {
        {"usb", "\"usb\""},
        {"cable,wifi", "\"wifi\""},
        {"Cable", "\"Cable\""},
        {"2.4", "\"2.4\""},
        {"cable,", "\"cable,\""},
        {",ble", "\",ble\""},
        {"cable,,ble", "\"cable,,ble\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.value));
        const SimulateOption option = parseSimulateOption(c.value);
        EXPECT_FALSE(option.ok());
        EXPECT_TRUE(option.connections.empty());
        EXPECT_NE(option.error.find(c.named), std::string::npos) << option.error;
        EXPECT_NE(option.error.find("cable, 2.4g, 4k-a, 4k-b or ble"), std::string::npos) << option.error;
    }
}

} // namespace
} // namespace kestrova::test
