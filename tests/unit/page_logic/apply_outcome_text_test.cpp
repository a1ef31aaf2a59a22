// The window's message after an apply that fell short: the reason that stopped it comes before a
// setting the connection could not carry, and the same reason is not raised twice in a row.

#include <gtest/gtest.h>

#include "page/apply_outcome_text.h"

namespace kestrova {
namespace {

ApplyResult notSent(std::initializer_list<Delivery> reasons)
{
    ApplyResult r;
    r.sent.push_back({SettingsGroup::Prologue});
    SettingsGroup group = SettingsGroup::Dpi;
    for (Delivery d : reasons) {
        r.notSent.push_back({group, -1, d, true});
        group = SettingsGroup::Polling;
    }
    return r;
}

TEST(ApplyOutcomeText, EachReasonHasItsTextAndTheOneThatStoppedTheApplyWins)
{
    struct Case {
        ApplyResult result;
        std::optional<std::string_view> key;
    };
    const Case cases[] = {
        {notSent({}), std::nullopt},
        {notSent({Delivery::NotCarried}), "apply_not_carried_text"},
        {notSent({Delivery::NotCarried, Delivery::DeviceGone}), "apply_device_gone_text"},
        {notSent({Delivery::NotAcknowledged}), "apply_not_acknowledged_text"},
        {notSent({Delivery::CannotWriteSettings}), "apply_read_only_text"},
        {notSent({Delivery::NotConnected}), "apply_not_connected_text"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(applyFailureTextKey(c.result), c.key);
}

TEST(ApplyOutcomeText, AReasonIsShownOnceUntilAnApplyReachesTheMouse)
{
    ApplyFailureMessages messages;
    const ApplyResult uncarried = notSent({Delivery::NotCarried});
    EXPECT_EQ(messages.next(uncarried), "apply_not_carried_text");
    EXPECT_EQ(messages.next(uncarried), std::nullopt);
    EXPECT_EQ(messages.next(notSent({})), std::nullopt);
    EXPECT_EQ(messages.next(uncarried), "apply_not_carried_text");
}

} // namespace
} // namespace kestrova
