// The one-reader rule for receiver collections: a transport read of a collection that a listener
// reads takes the replies from that listener, in order, from the moment it asked.

#include <gtest/gtest.h>

#include <array>
#include <future>

#include "protocol/input_handoff.h"

namespace kestrova {
namespace {

using namespace std::chrono_literals;
using Report = std::vector<std::uint8_t>;

constexpr HidHandle kListened = 0x10; // a listener's input handle
constexpr HidHandle kSecondListener = 0x11; // another family's listener on the same collection
constexpr HidHandle kTransport = 0x20; // the transport's handle on that collection
const std::string kPath = "/dev/hidraw3";

const Report kStatus{3, 3, 0x41, 5, 90};
const Report kEcho{0x04, 0x0C, 0xA0, 0x06};
const Report kReply{0x06, 0x09, 0x01, 0x62};

struct HandoffFixture : ::testing::Test {
    HandoffFixture()
    {
        handoff.nameHandle(kListened, kPath);
        handoff.nameHandle(kSecondListener, kPath);
        handoff.nameHandle(kTransport, kPath);
    }

    // The next reply as bytes; empty when none came, nothing when the transport reads itself.
    std::optional<Report> take(std::chrono::milliseconds bound = 0ms)
    {
        std::array<std::uint8_t, 64> buffer{};
        const auto n = handoff.take(kTransport, buffer, bound);
        if (!n)
            return std::nullopt;
        return Report(buffer.begin(), buffer.begin() + *n);
    }

    InputHandoff handoff;
};

TEST_F(HandoffFixture, WithoutAListenerTheTransportReadsItself)
{
    EXPECT_FALSE(handoff.expect(kTransport));
    EXPECT_FALSE(take());
    EXPECT_FALSE(handoff.offer(kListened, kReply));
}

TEST_F(HandoffFixture, RepliesAfterTheRequestGoToTheTransportInOrderAndStatusPacketsToTheDecoders)
{
    handoff.attachListener(kListened);
    // Before the request nothing is collected: what came then answers nothing.
    EXPECT_FALSE(handoff.offer(kListened, kReply));

    ASSERT_TRUE(handoff.expect(kTransport));
    EXPECT_TRUE(handoff.offer(kListened, kEcho));
    EXPECT_FALSE(handoff.offer(kListened, kStatus));
    EXPECT_TRUE(handoff.offer(kListened, kReply));

    EXPECT_EQ(take(), kEcho);
    EXPECT_EQ(take(), kReply);
    EXPECT_EQ(take(), Report{});

    handoff.endExpecting(kTransport);
    EXPECT_FALSE(handoff.offer(kListened, kReply));
    EXPECT_FALSE(take());
}

TEST_F(HandoffFixture, OfTwoListenersOnOneCollectionOnlyTheFirstServes)
{
    handoff.attachListener(kListened);
    handoff.attachListener(kSecondListener);
    ASSERT_TRUE(handoff.expect(kTransport));
    // Both handles read the same report; it is collected once.
    EXPECT_TRUE(handoff.offer(kListened, kReply));
    EXPECT_FALSE(handoff.offer(kSecondListener, kReply));
    EXPECT_EQ(take(), kReply);
    EXPECT_EQ(take(), Report{});

    // When the first listener goes the second one serves.
    handoff.detachListener(kListened);
    EXPECT_TRUE(handoff.offer(kSecondListener, kEcho));
    EXPECT_EQ(take(), kEcho);
}

TEST_F(HandoffFixture, AWaitingReadIsWokenByTheReplyOrGivesUpWhenTheListenerGoes)
{
    handoff.attachListener(kListened);
    ASSERT_TRUE(handoff.expect(kTransport));
    // Bounds far beyond what the test takes: only the wake-up can end these reads.
    auto answered = std::async(std::launch::async, [&] { return take(60s); });
    while (answered.wait_for(0s) != std::future_status::ready)
        if (handoff.offer(kListened, kReply))
            break;
    EXPECT_EQ(answered.get(), kReply);

    auto abandoned = std::async(std::launch::async, [&] { return take(60s); });
    handoff.detachListener(kListened);
    EXPECT_EQ(abandoned.get(), Report{});
}

} // namespace
} // namespace kestrova
