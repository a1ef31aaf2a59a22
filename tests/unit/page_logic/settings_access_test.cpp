#include "page/settings_access.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "page/page_control_table.h"
#include "protocol/feature_transport.h"
#include "protocol/settings_reports.h"
#include "support/recording_ports.h"

namespace kestrova {
namespace {

struct AccessCase {
    const char* label;
    PageConnections links;
    SettingsAccess access;
};
void PrintTo(const AccessCase& c, std::ostream* os) { *os << c.label; }

PageConnections links(std::initializer_list<bool PageConnections::*> up)
{
    PageConnections c;
    for (bool PageConnections::*flag : up)
        c.*flag = true;
    return c;
}

using P = PageConnections;
constexpr SettingsAccess kWritable = SettingsAccess::Writable;
constexpr SettingsAccess kReadOnly = SettingsAccess::ReadOnly;

class SettingsAccessByLinks : public ::testing::TestWithParam<AccessCase> {};

// The page calls the settings read-only exactly where the transport refuses a settings report
// because only a 4 kHz receiver is there to take it.
TEST_P(SettingsAccessByLinks, FollowsWhatTheTransportCanWrite)
{
    const AccessCase& c = GetParam();
    EXPECT_EQ(settingsAccess(c.links), c.access);

    VirtualClock clock;
    test::CallLog log{clock};
    test::RecordingCable cable{log};
    test::RecordingHid hid{log};
    test::RecordingBle ble{log};
    ConnectionMode mode;
    mode.wiredState = c.links.cable ? WIRED_OPEN : WIRED_CLOSED;
    mode.receiver24Connected = c.links.receiver24;
    mode.receiver4kAConnected = c.links.receiver4kA;
    mode.receiver4kBConnected = c.links.receiver4kB;
    mode.bleConnected = c.links.ble;
    FeatureTransport transport(mode, clock, &cable, &hid, &ble);
    const WriteResult written = transport.writeReport(prologueReport());
    EXPECT_EQ(written.delivery == Delivery::CannotWriteSettings, c.access == kReadOnly);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsAccessByLinks,
    ::testing::Values(AccessCase{"nothing", {}, kWritable},
                      AccessCase{"cable", links({&P::cable}), kWritable},
                      AccessCase{"receiver_24g", links({&P::receiver24}), kWritable},
                      AccessCase{"bluetooth", links({&P::ble}), kWritable},
                      AccessCase{"receiver_4k_a", links({&P::receiver4kA}), kReadOnly},
                      AccessCase{"receiver_4k_b", links({&P::receiver4kB}), kReadOnly},
                      AccessCase{"both_4k_families", links({&P::receiver4kA, &P::receiver4kB}), kReadOnly},
                      AccessCase{"cable_and_4k_a", links({&P::cable, &P::receiver4kA}), kWritable},
                      AccessCase{"cable_and_4k_b", links({&P::cable, &P::receiver4kB}), kWritable},
                      AccessCase{"receiver_24g_and_4k_b", links({&P::receiver24, &P::receiver4kB}), kWritable},
                      AccessCase{"bluetooth_and_4k_a", links({&P::ble, &P::receiver4kA}), kWritable}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

std::set<std::string> namesWith(SettingsAccess access, ControlStep step)
{
    std::set<std::string> names;
    for (const ControlChange& change : settingsAccessChanges(access))
        if (change.step == step)
            names.insert(std::string(change.name));
    return names;
}

std::string numbered(std::string_view prefix, int n) { return std::string(prefix) + std::to_string(n); }

TEST(SettingsAccessChanges, ReadOnlyDisablesEveryControlAnApplyWouldWriteAndShowsTheHint)
{
    const std::set<std::string> disabled = namesWith(kReadOnly, ControlStep::Disable);
    // The page's own edit tables: every option and slider that changes a setting.
    for (const page_table::OptionGroup& group : page_table::kOptionGroups)
        for (int n = 1; n <= group.count; ++n)
            EXPECT_TRUE(disabled.contains(numbered(group.prefix, n))) << numbered(group.prefix, n);
    for (const page_table::Slider& slider : page_table::kSliders)
        EXPECT_TRUE(disabled.contains(std::string(slider.name))) << slider.name;
    for (int stage = 1; stage <= 8; ++stage)
        for (std::string_view prefix :
             {page_table::kDpiSliderPrefix, page_table::kDpiEditPrefix, page_table::kDpiColourPrefix})
            EXPECT_TRUE(disabled.contains(numbered(prefix, stage))) << numbered(prefix, stage);
    for (int button = 1; button <= 18; ++button)
        EXPECT_TRUE(disabled.contains(numbered("ms_5_btn_key_", button))) << button;
    for (std::string_view name : {page_table::kLightCombo, page_table::kLightColourButton})
        EXPECT_TRUE(disabled.contains(std::string(name))) << name;
    for (const char* name : {"ms_5_apply_btn", "ms_5_btn_apply_dpi", "ms_5_btn_reset_dpi", "ms_5_btn_reset"})
        EXPECT_TRUE(disabled.contains(name)) << name;

    // What lives on the computer, what only shows, and what opens or closes a section stays.
    for (const char* name :
         {"ms_5_list_profile", "ms_5_profile_add_btn", "ms_5_profile_delete_btn", "ms_5_profile_rename_btn",
          "ms_5_profile_import_btn", "ms_5_profile_export_btn", "ms_5_profile_reset_btn", "ms_5_btn_macro",
          "ms_5_btn_mouse_attribute", "ms_5_check_movemode", "ms_5_check_dpi", "ms_5_check_prate",
          "ms_5_label_dpi_1", "ms_5_progress_power", "ms_5_label_power"})
        EXPECT_FALSE(disabled.contains(name)) << name;

    const std::vector<ControlChange> changes = settingsAccessChanges(kReadOnly);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), (ControlChange{kReadOnlyHint, ControlStep::Show}));
}

TEST(SettingsAccessChanges, WritableUndoesTheSameControlsAndHidesTheHint)
{
    EXPECT_EQ(namesWith(kWritable, ControlStep::Enable), namesWith(kReadOnly, ControlStep::Disable));
    EXPECT_TRUE(namesWith(kWritable, ControlStep::Disable).empty());
    const std::vector<ControlChange> changes = settingsAccessChanges(kWritable);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), (ControlChange{kReadOnlyHint, ControlStep::Hide}));
}

} // namespace
} // namespace kestrova
