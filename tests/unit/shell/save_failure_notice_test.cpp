/*
 * Feeds a list of save results to one notice, whose answer depends on the results before, and
 * checks that only a failure right after a success is told.
 */
#include <gtest/gtest.h>

#include <vector>

#include "shell/main_window_rules.h"

namespace kestrova {
namespace {

TEST(SaveFailureNotice, TellsTheFirstFailureOfEachRun)
{
    const std::vector<std::pair<bool, bool>> outcomes = {
        // saved, told
        {true, false}, {false, true}, {false, false}, {false, false}, {true, false}, {true, false},
        {false, true}, {true, false}, {false, true},
    };
    SaveFailureNotice notice;
    for (std::size_t i = 0; i < outcomes.size(); ++i)
        EXPECT_EQ(notice.tellAfter(outcomes[i].first), outcomes[i].second) << "save " << i;
}

} // namespace
} // namespace kestrova
