// Applies and read-backs that cannot succeed end within seconds of the transport's last retry and
// say why; answers that come late are still taken, in every block alike. All on the virtual
// clock against the virtual mouse.

#include <gtest/gtest.h>

#include "mouse_bench.h"
#include "protocol/button_functions.h"
#include "profiles/profile_defaults.h"

namespace kestrova::test {
namespace {

using namespace std::chrono_literals;

// A profile whose full apply is long: every group and three macros of many pages.
ProfileConfig longProfile()
{
    ProfileConfig c = defaultProfile(u"Long");
    for (int button : {1, 2, 3}) {
        ButtonBinding& b = buttonSlot(c, button);
        b.functionCode = kFunctionMacro;
        b.macroActionCount = static_cast<std::uint16_t>(kMaxMacroActions);
        for (std::size_t i = 0; i < kMaxMacroActions; ++i)
            b.macroActions[i] = MacroAction{0, 4, ACTION_PRESS, 0, 10, 0, 0, 0};
    }
    return c;
}

struct FailureCase {
    const char* name;
    Path path;
    void (*fault)(SimFaults&);
    Delivery expected;
};

class BoundedApply : public ::testing::TestWithParam<FailureCase> {};

TEST_P(BoundedApply, EndsWithinSecondsAndSaysWhy)
{
    const FailureCase& c = GetParam();
    MouseBench bench;
    bench.connect(c.path);
    RemovalWatch watch(bench.mode);
    bench.mouse.addObserver(watch);
    SimFaults f = bench.mouse.faults();
    c.fault(f);
    bench.mouse.setFaults(f);

    const Milliseconds start = bench.clock.now();
    const ProfileConfig profile = longProfile();
    const ApplyResult result = bench.applyThroughTransport(profile, profile, true);
    EXPECT_LT(bench.clock.now() - start, 10s);
    EXPECT_EQ(result.failure(), c.expected);
    // Every group the apply holds is accounted for: sent or not sent with its reason.
    EXPECT_EQ(result.sent.size() + result.notSent.size(), 5u + 3u);
    bench.mouse.removeObserver(watch);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BoundedApply,
    ::testing::Values(
        FailureCase{"ReceiverWritesFail", Path::Receiver24, [](SimFaults& f) { f.failWrites = -1; }, Delivery::WriteFailed},
        FailureCase{"ReceiverUnpluggedMidWrite", Path::Receiver24, [](SimFaults& f) { f.unplugAfter = 3; },
                    Delivery::DeviceGone},
        FailureCase{"CableWritesFail", Path::Cable, [](SimFaults& f) { f.failWrites = -1; }, Delivery::WriteFailed},
        FailureCase{"CableUnpluggedMidWrite", Path::Cable, [](SimFaults& f) { f.unplugAfter = 2; }, Delivery::DeviceGone}),
    [](const auto& c) { return std::string(c.param.name); });

// An unacknowledged report may still have arrived, so the groups after it are still sent; each
// is reported as unconfirmed.
TEST(UnacknowledgedApply, EveryGroupIsTriedAndReportedUnconfirmed)
{
    MouseBench bench;
    bench.connect(Path::Receiver24);
    SimFaults f = bench.mouse.faults();
    f.dropAcks = true;
    bench.mouse.setFaults(f);
    const ProfileConfig profile = defaultProfile(u"Unconfirmed");
    const ApplyResult result = bench.applyThroughTransport(profile, profile, true);
    EXPECT_TRUE(result.sent.empty());
    ASSERT_EQ(result.notSent.size(), 5u);
    for (const GroupDelivery& g : result.notSent) {
        EXPECT_TRUE(g.attempted);
        EXPECT_EQ(g.delivery, Delivery::NotAcknowledged);
    }
}

TEST(BoundedReadBack, ARequestThatCannotBeSentEndsTheReadBack)
{
    MouseBench bench;
    bench.connect(Path::Receiver24);
    SimFaults f = bench.mouse.faults();
    f.failWrites = -1;
    bench.mouse.setFaults(f);
    const Milliseconds start = bench.clock.now();
    ProfileConfig record;
    const ReadBackResult r = bench.queryThroughTransport(record);
    EXPECT_LT(bench.clock.now() - start, 10s);
    EXPECT_EQ(r.unanswered.size(), 3u);
    EXPECT_EQ(r.reason, Delivery::WriteFailed);
}

// Late answers, over the cable and the 2.4 GHz receiver, at delays that land on the reader's
// retry rhythm and between it.
TEST(LateAnswers, EveryBlockIsReadAtAnyDelayTheAttemptsCover)
{
    for (Path path : {Path::Cable, Path::Receiver24}) {
        for (int delay : {300, 800, 1100, 1500}) {
            SCOPED_TRACE(pathName(path) + " " + std::to_string(delay) + " ms");
            MouseBench bench;
            bench.connect(path);
            DeviceState state = bench.mouse.state();
            state.lighting.colour = {12, 34, 56};
            bench.mouse.setState(state);
            SimFaults f = bench.mouse.faults();
            f.answerDelay = Milliseconds{delay};
            bench.mouse.setFaults(f);
            ProfileConfig record;
            const ReadBackResult r = bench.queryThroughTransport(record);
            EXPECT_EQ(r.read, (std::vector<ReadGroup>{ReadGroup::Polling, ReadGroup::Dpi, ReadGroup::Lighting}));
            EXPECT_EQ(record.lightColour, (Colour{12, 34, 56, 0}));
        }
    }
}

} // namespace
} // namespace kestrova::test
