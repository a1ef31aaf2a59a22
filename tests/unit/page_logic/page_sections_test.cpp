/*
 * Pins the rules that decide which parts of the settings page are visible. Tables feed a lighting
 * mode, a set of connections or a clicked section header to the page logic and compare the
 * returned control changes, which are plain values, so no window is needed. The connection rules
 * and the header rules have to agree on which polling section belongs to which receiver. The last
 * test drives the delayed scroll with a simulated clock and timer instead of real waiting.
 */
#include "page/page_sections.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "common/messages.h"
#include "support/recording_target.h"

namespace kestrova {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Step = ControlStep;

// One row of the lighting table: a mode and whether each of the three sections is to be shown for
// it.
struct LightingCase {
    int mode;
    bool brightness;
    bool speed;
    bool colour;
};
// GoogleTest finds this overload through the type's namespace and uses it to name the row in a
// failure message.
void PrintTo(const LightingCase& c, std::ostream* os) { *os << "mode " << c.mode; }

class LightingSections : public ::testing::TestWithParam<LightingCase> {};

TEST_P(LightingSections, ShowWhatTheModeUses)
{
    const LightingCase& c = GetParam();
    const auto shown = [](bool on) { return on ? Step::Show : Step::Hide; };
    // Hidden sections are reported as well as shown ones, so applying the result also clears what
    // an earlier mode had left visible. The order of the three changes is part of the expectation.
    EXPECT_THAT(lightingSections(c.mode), ElementsAre(ControlChange{"ms_5_ver_brightness", shown(c.brightness)},
                                                      ControlChange{"ms_5_ver_breathspeed", shown(c.speed)},
                                                      ControlChange{"ms_5_hor_light_color", shown(c.colour)}));
}

// Modes 12, 200 and -1 behave like mode 0 and hide all three sections, so a number without a rule
// of its own leaves no slider behind. Mode 1 is the one that pairs brightness with colour.
INSTANTIATE_TEST_SUITE_P(
    Table, LightingSections,
    ::testing::Values(LightingCase{0, false, false, false}, LightingCase{1, true, false, true},
                      LightingCase{2, false, true, true}, LightingCase{3, false, true, false},
                      LightingCase{4, false, true, false}, LightingCase{5, true, false, false},
                      LightingCase{6, false, true, false}, LightingCase{7, false, true, false},
                      LightingCase{8, false, true, false}, LightingCase{9, false, true, false},
                      LightingCase{10, false, true, false}, LightingCase{11, false, true, false},
                      LightingCase{12, false, false, false}, LightingCase{200, false, false, false},
                      LightingCase{-1, false, false, false}));

// Builds a state with a single connection set. Taking a pointer to member lets a table row name
// the flag inside one expression.
PageConnections only(bool PageConnections::*flag)
{
    PageConnections c;
    c.*flag = true;
    return c;
}

// The polling header comes up collapsed: it is unchecked and both rate sections are hidden, and
// opening it later picks the right one. The vectors are compared element by element, so a changed
// order fails the test too.
const std::vector<ControlChange> kWithPolling{{"ms_5_check_prate", Step::Uncheck},
                                              {"ms_5_check_prate", Step::Show},
                                              {"ms_5_check_key_debounce", Step::Show},
                                              {"ms_5_ver_prate_hs", Step::Hide},
                                              {"ms_5_ver_prate", Step::Hide}};

// Over Bluetooth alone both headers disappear. Their sections are hidden separately, because a
// section that was already open is a control of its own and does not follow its header.
const std::vector<ControlChange> kBluetoothOnly{
    {"ms_5_check_prate", Step::Uncheck},        {"ms_5_check_prate", Step::Hide},
    {"ms_5_ver_prate", Step::Hide},             {"ms_5_ver_prate_hs", Step::Hide},
    {"ms_5_check_key_debounce", Step::Uncheck}, {"ms_5_check_key_debounce", Step::Hide},
    {"ms_5_hor_key_debounce", Step::Hide}};

struct ModeCase {
    const char* label;
    PageConnections connections;
    std::vector<ControlChange> changes;
    // The section the polling header opens for these connections, or nullopt when they offer no
    // polling rate.
    std::optional<std::string_view> pollingBody;
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.label; }

class ModeVisibility : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeVisibility, FollowsTheConnection)
{
    EXPECT_EQ(modeVisibility(GetParam().connections), GetParam().changes);
    EXPECT_EQ(pollingSection(GetParam().connections), GetParam().pollingBody);
}

// Two connections at once, to show that the cable's rules win over the Bluetooth ones.
PageConnections cableAndBle()
{
    PageConnections c;
    c.cable = c.ble = true;
    return c;
}

// With no connection the change list is empty, so the page stays as it was. The labels become part
// of the test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, ModeVisibility,
    ::testing::Values(ModeCase{"cable", only(&PageConnections::cable), kWithPolling, "ms_5_ver_prate"},
                      ModeCase{"receiver_24g", only(&PageConnections::receiver24), kWithPolling, "ms_5_ver_prate"},
                      ModeCase{"receiver_4k_a", only(&PageConnections::receiver4kA), kWithPolling, "ms_5_ver_prate_hs"},
                      ModeCase{"receiver_4k_b", only(&PageConnections::receiver4kB), kWithPolling, "ms_5_ver_prate_hs"},
                      ModeCase{"bluetooth", only(&PageConnections::ble), kBluetoothOnly, std::nullopt},
                      ModeCase{"cable_and_bluetooth", cableAndBle(), kWithPolling, "ms_5_ver_prate"},
                      ModeCase{"nothing", PageConnections{}, {}, std::nullopt}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

// A closed wired device does not count as a cable, and it does not suppress the receiver flag
// either. Only wiredState differs between the two conversions.
TEST(PageConnectionsTest, TheCableCountsOnlyWhileItsDeviceIsOpen)
{
    ConnectionMode mode;
    mode.wiredState = WIRED_CLOSED;
    mode.receiver4kBConnected = true;
    const PageConnections c = PageConnections::from(mode);
    EXPECT_FALSE(c.cable);
    EXPECT_TRUE(c.receiver4kB);
    EXPECT_FALSE(c.receiver24 || c.receiver4kA || c.ble);
    mode.wiredState = WIRED_OPEN;
    EXPECT_TRUE(PageConnections::from(mode).cable);
}

// One click on a section header and its expected outcome. An empty section means the header is
// recognised but has nothing to open or close.
struct ToggleCase {
    const char* sender;
    bool checked;
    PageConnections connections;
    std::optional<ControlChange> section;
    bool scroll;
};
void PrintTo(const ToggleCase& c, std::ostream* os) { *os << c.sender << (c.checked ? " checked" : " unchecked"); }

class SectionHeaders : public ::testing::TestWithParam<ToggleCase> {};

TEST_P(SectionHeaders, ExpandAndCollapseTheirSections)
{
    const SectionToggle toggle = sectionToggle(GetParam().sender, GetParam().checked, GetParam().connections);
    EXPECT_TRUE(toggle.handled);
    EXPECT_EQ(toggle.section, GetParam().section);
    EXPECT_EQ(toggle.scroll, GetParam().scroll);
}

const PageConnections kNone{};
const PageConnections kCable = only(&PageConnections::cable);

// Scrolling is requested for three of the headers, and only when they are being opened:
// key_debounce scrolls when checked but not when unchecked. The polling header depends on the
// connection: prate for the cable, prate_hs for either 4k receiver, and no section for Bluetooth
// or no connection, though the click still counts as handled.
INSTANTIATE_TEST_SUITE_P(
    Table, SectionHeaders,
    ::testing::Values(
        ToggleCase{"ms_5_check_button", true, kNone, ControlChange{"ms_5_hor_button", Step::Show}, false},
        ToggleCase{"ms_5_check_profile", false, kNone, ControlChange{"ms_5_ver_profile", Step::Hide}, false},
        ToggleCase{"ms_5_check_power", true, kNone, ControlChange{"ms_5_ver_power", Step::Show}, false},
        ToggleCase{"ms_5_check_dpi", true, kNone, ControlChange{"ms_5_ver_dpi", Step::Show}, false},
        ToggleCase{"ms_5_check_light", false, kNone, ControlChange{"ms_5_ver_light", Step::Hide}, false},
        ToggleCase{"ms_5_check_mouse_attribute", true, kNone, ControlChange{"ms_5_ver_mouse_attribute", Step::Show},
                   false},
        ToggleCase{"ms_5_check_power_setting", true, kNone, ControlChange{"ms_5_ver_power_setting", Step::Show}, true},
        ToggleCase{"ms_5_check_lift_of_distance", true, kNone,
                   ControlChange{"ms_5_hor_lift_of_distance", Step::Show}, true},
        ToggleCase{"ms_5_check_key_debounce", true, kNone, ControlChange{"ms_5_hor_key_debounce", Step::Show}, true},
        ToggleCase{"ms_5_check_key_debounce", false, kNone, ControlChange{"ms_5_hor_key_debounce", Step::Hide}, false},
        ToggleCase{"ms_5_check_prate", true, kCable, ControlChange{"ms_5_ver_prate", Step::Show}, false},
        ToggleCase{"ms_5_check_prate", true, only(&PageConnections::receiver4kA),
                   ControlChange{"ms_5_ver_prate_hs", Step::Show}, false},
        ToggleCase{"ms_5_check_prate", false, only(&PageConnections::receiver4kB),
                   ControlChange{"ms_5_ver_prate_hs", Step::Hide}, false},
        ToggleCase{"ms_5_check_prate", true, only(&PageConnections::ble), std::nullopt, false},
        ToggleCase{"ms_5_check_prate", true, kNone, std::nullopt, false}));

TEST(SectionHeadersOther, OtherCheckBoxesAreNotHeaders)
{
    // The second id merely extends a real header's id and the third is a section, so ids have to
    // match in full.
    for (const char* sender : {"ms_5_check_movemode", "ms_5_check_prate_hs", "ms_5_ver_dpi"}) {
        const SectionToggle toggle = sectionToggle(sender, true, kCable);
        EXPECT_FALSE(toggle.handled) << sender;
        EXPECT_FALSE(toggle.section) << sender;
    }
}

TEST(SettingsScrollTest, ScrollsOnceTenMillisecondsAfterTheLastStart)
{
    test::RecordingTarget target;
    SettingsScroll scroll(target);
    std::vector<long long> scrolledAt;
    const auto run = [&](long long ms) {
        // Every timer that fires is offered to the scroll, and the simulated time is noted only
        // when it accepts the id.
        target.runUntil(Milliseconds{ms}, [&](TimerId id) {
            if (scroll.onTimer(id))
                scrolledAt.push_back(target.clock().now().count());
        });
    };

    scroll.start();
    run(4);
    scroll.start(); // a second header within the delay restarts it
    run(100);

    // The first start would have fired at 10, but the restart at 4 moves it to 4 + 10 = 14. A
    // single entry after running on to 100 shows that the timer does not repeat.
    EXPECT_THAT(scrolledAt, ElementsAre(14));
    EXPECT_FALSE(target.running(TimerId::SettingsScroll));
    EXPECT_FALSE(scroll.onTimer(TimerId::DeferredApply));
    EXPECT_THAT(target.posts(), IsEmpty());
}

} // namespace
} // namespace kestrova
