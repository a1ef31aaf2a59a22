// A profile applied through each connection ends up in the mouse as the profile says; a
// change-only apply touches only its group; a read-back brings the mouse's own changes home.

#include <functional>

#include "mouse_bench.h"
#include "profiles/profile_defaults.h"

namespace kestrova::test {
namespace {

// Slots count from 1 while kBenchButtons counts from 0: slot 2 is its entry {18, 0, 5} and slot 3
// its entry {17, 3, 4}. Moving a slot means moving its triple as well.
constexpr std::size_t kMacroSlot = 2; // its macro starts at page 5
constexpr std::size_t kShortcutSlot = 3;

MacroAction action(std::uint8_t kind, std::uint8_t code, std::uint16_t delay, std::int32_t x = 0, std::int32_t y = 0)
{
    MacroAction a;
    a.kind = kind;
    a.code = code;
    a.delay = delay;
    a.moveX = x;
    a.moveY = y;
    return a;
}

// A movement, a long press and 118 short key events: 123 units, three pages.
std::vector<MacroAction> benchMacro()
{
    // With the 118 events of the loop this makes 120 actions, the count that expectMacroHeld
    // compares. The movement has one positive and one negative part, so a lost sign would show.
    std::vector<MacroAction> actions{action(ACTION_MOVE, CODE_MOUSE_MOVE, 5, 300, -200),
                                     action(ACTION_PRESS, 0x04, 250)};
    // A press and its release share a code because i / 2 is equal for both: i = 0 and 1 give 0x05,
    // i = 2 and 3 give 0x06. Codes start over after 40 events and delays after 100, so i = 100
    // gives code 0x0F and delay 1.
    for (int i = 0; i < 118; ++i)
        actions.push_back(action(i % 2 == 0 ? ACTION_PRESS : ACTION_RELEASE, static_cast<std::uint8_t>(0x05 + i / 2 % 20),
                                 static_cast<std::uint16_t>(i % 100 + 1)));
    return actions;
}

// Starts from the defaults, and kBenchButtons relies on that for the 16 slots that are not bound
// here.
ProfileConfig benchProfile()
{
    ProfileConfig p = defaultProfile(u"Bench");
    // DPI in steps of 50: 8 stands for 400 and 520 for 26000.
    const std::array<std::int32_t, 8> dpi{8, 24, 40, 64, 120, 300, 450, 520};
    for (std::size_t i = 0; i < 8; ++i) {
        p.dpiValue[i] = p.dpiValueCopy[i] = dpi[i];
        // Indices 5 and 7 are stages 6 and 8. The read-back test needs stage 6 off here, since it
        // switches it on in the mouse.
        p.stageEnabled[i] = i == 5 || i == 7 ? 0 : 1;
        // With i at most 7 each result fits a byte: red reaches 210, green falls to 115 and blue
        // reaches 49.
        p.dpiColour[i] = Colour{static_cast<std::uint8_t>(30 * i), static_cast<std::uint8_t>(255 - 20 * i),
                                static_cast<std::uint8_t>(7 * i), 0};
    }
    // Counted from 0, so the mouse must show stage 5 as active.
    p.currentStage = 4;
    p.liftOffDistance = 1;
    p.rippleControl = 0;
    p.angleSnap = 1;
    p.motionSync = 0;
    // Mode 5 lets the brightness travel, so the 11 below has to arrive; in a mode other than 1 or
    // 5 the mouse would hold 8 instead.
    p.lightMode = 5;
    p.lightBrightness = 11;
    p.breathSpeed = 2;
    p.sleepTimer = 0x2C;
    p.lightOffTimer = 9;
    p.debounceTime = 6;
    p.lightColour = Colour{10, 20, 30, 0};
    p.pollingRate = 2;
    // Must differ from the 1 that the read-back test puts in the mouse, or the Bluetooth run could
    // not tell a kept rate from one that was read.
    p.highSpeedPollingRate = 5;

    ButtonBinding& shortcut = buttonSlot(p, kShortcutSlot);
    shortcut.functionCode = 16;
    shortcut.shortcutModifiers = 0x03; // Ctrl+Shift
    shortcut.shortcutKey = 0x04;       // A

    // The binding holds no page number; the 5 in this slot's triple is the start page given to the
    // macro when the profile is written.
    ButtonBinding& macro = buttonSlot(p, kMacroSlot);
    macro.functionCode = 17;
    macro.macroMode = 1;
    macro.macroRepeat = 2;
    const auto actions = benchMacro();
    // The loop does not check the bound, so a longer benchMacro must still fit macroActions.
    for (std::size_t i = 0; i < actions.size(); ++i)
        macro.macroActions[i] = actions[i];
    macro.macroActionCount = static_cast<std::uint16_t>(actions.size());
    return p;
}

// The button triples of the bench profile, from the function table: the defaults with the
// macro on slot 2 and Ctrl+Shift+A on slot 3.
const std::array<ButtonTriple, 18> kBenchButtons{{{2, 0, 0},  {18, 0, 5}, {17, 3, 4}, {5, 0, 0}, {6, 0, 0},  {1, 0, 0},
                                                  {1, 0, 0},  {1, 0, 0},  {13, 0, 0}, {16, 0, 3}, {1, 0, 0}, {1, 0, 0},
                                                  {1, 0, 0},  {1, 0, 0},  {1, 0, 0},  {1, 0, 0},  {9, 0, 0}, {10, 0, 0}}};

// Turns the profile's rate index into the interval the mouse stores: 0 gives 8, 1 gives 4, 2 gives
// 2, and 3, larger or negative values give 1.
std::uint8_t intervalOf(std::int32_t pollingRate)
{
    constexpr std::array<std::uint8_t, 4> interval{8, 4, 2, 1};
    return pollingRate >= 0 && pollingRate < 3 ? interval[static_cast<std::size_t>(pollingRate)] : interval[3];
}

// What the mouse holds after a profile has been written into it.
void expectMouseHolds(const DeviceState& s, const ProfileConfig& p, bool pollingWritten)
{
    for (std::size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(s.stages[i].dpi, p.dpiValue[i] * 50);
        EXPECT_EQ(s.stages[i].enabled, p.stageEnabled[i] == 1);
        EXPECT_EQ(s.stages[i].colour, (Rgb{p.dpiColour[i].red, p.dpiColour[i].green, p.dpiColour[i].blue}));
    }
    // The profile counts stages from 0 and the mouse from 1.
    EXPECT_EQ(s.activeStage, p.currentStage + 1);
    EXPECT_EQ(s.sensor, (SensorOptions{static_cast<std::uint8_t>(p.liftOffDistance), static_cast<std::uint8_t>(p.rippleControl),
                                       static_cast<std::uint8_t>(p.angleSnap), static_cast<std::uint8_t>(p.motionSync)}));
    EXPECT_EQ(s.lighting.mode, p.lightMode);
    // The brightness travels only in modes 1 and 5; the others send 8.
    EXPECT_EQ(s.lighting.brightness, p.lightMode == 1 || p.lightMode == 5 ? p.lightBrightness : 8);
    // The two scales run in opposite directions: breathSpeed 2 is speed 7 in the mouse.
    EXPECT_EQ(s.lighting.speed, 9 - p.breathSpeed);
    EXPECT_EQ(s.lighting.colour, (Rgb{p.lightColour.red, p.lightColour.green, p.lightColour.blue}));
    EXPECT_EQ(s.sleepTimer, p.sleepTimer);
    EXPECT_EQ(s.lightOffTimer, p.lightOffTimer);
    EXPECT_EQ(s.debounce, p.debounceTime);
    // When the connection does not carry the rate, the mouse must still hold its factory interval,
    // which shows that nothing else overwrote it.
    EXPECT_EQ(s.pollingInterval, pollingWritten ? intervalOf(p.pollingRate) : factoryState().pollingInterval);
}

// Reads the macro back from the mouse's pages and compares it with the binding action by action.
// The fatal assertions end only this helper, not the test that called it.
void expectMacroHeld(const VirtualMouse& mouse, const ButtonBinding& binding, std::uint8_t startPage)
{
    const MacroReadResult read = mouse.macroAt(startPage);
    ASSERT_TRUE(read.macro) << read.error;
    EXPECT_EQ(read.macro->mode, binding.macroMode);
    EXPECT_EQ(read.macro->repeat, binding.macroRepeat);
    // Expects exactly three pages in a row, 5, 6 and 7 for start page 5, so it suits only macros
    // of that length.
    EXPECT_EQ(read.macro->pages, (std::vector<std::uint8_t>{startPage, static_cast<std::uint8_t>(startPage + 1),
                                                             static_cast<std::uint8_t>(startPage + 2)}));
    // Fatal, because the loop below indexes the events by the binding's count.
    ASSERT_EQ(read.macro->events.size(), binding.macroActionCount);
    for (std::size_t i = 0; i < binding.macroActionCount; ++i) {
        SCOPED_TRACE(i);
        const MacroAction& a = binding.macroActions[i];
        const MacroEvent& e = read.macro->events[i];
        EXPECT_EQ(e.kind, a.kind);
        EXPECT_EQ(e.code, a.code);
        EXPECT_EQ(e.delay, a.delay);
        EXPECT_EQ(e.moveX, a.moveX);
        EXPECT_EQ(e.moveY, a.moveY);
    }
}

// Runs each test once per connection, with a new bench and profile every time.
class ApplyAndReadBack : public ::testing::TestWithParam<Path> {
protected:
    // A fatal failure inside connect counts against SetUp, and GoogleTest then skips the test
    // body.
    void SetUp() override { bench.connect(GetParam()); }
    bool pollingTravels() const { return GetParam() != Path::Bluetooth; }

    MouseBench bench;
    ProfileConfig profile = benchProfile();
};

TEST_P(ApplyAndReadBack, FullApplyLeavesTheProfileInTheMouse)
{
    bench.applyThroughTransport(profile, ProfileConfig{}, true);
    EXPECT_EQ(bench.mouse.refusedCount(), 0);
    const DeviceState s = bench.mouse.state();
    expectMouseHolds(s, profile, pollingTravels());
    EXPECT_EQ(s.buttons, kBenchButtons);
    expectMacroHeld(bench.mouse, buttonSlot(profile, kMacroSlot), 5);
}

// One edit of the profile, its effect on the mouse's state, and the name of the one report that
// should carry it.
struct ChangeCase {
    const char* name;
    std::function<void(ProfileConfig&)> edit;
    std::function<void(DeviceState&)> expect; // what changes in the mouse
    const char* report;
};

// The cases build on each other: each starts from the profile the previous one applied, so their
// order decides the starting state.
TEST_P(ApplyAndReadBack, ChangeOnlyApplyTouchesOnlyItsGroup)
{
    const std::vector<ChangeCase> cases{
        {"lighting colour", [](ProfileConfig& p) { p.lightColour = Colour{200, 100, 50, 0}; },
         [](DeviceState& s) { s.lighting.colour = Rgb{200, 100, 50}; }, "lighting report"},
        {"stage 3 DPI", [](ProfileConfig& p) { p.dpiValue[2] = 100; }, [](DeviceState& s) { s.stages[2].dpi = 5000; },
         "DPI report"},
        {"button 4", [](ProfileConfig& p) { buttonSlot(p, 4).functionCode = 9; },
         [](DeviceState& s) { s.buttons[3] = ButtonTriple{7, 0, 0}; }, "button report"},
        {"polling rate", [](ProfileConfig& p) { p.pollingRate = 0; }, [](DeviceState& s) { s.pollingInterval = 8; },
         "polling report"},
    };
    bench.applyThroughTransport(profile, ProfileConfig{}, true);
    ProfileConfig lastApplied = profile;
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProfileConfig edited = lastApplied;
        c.edit(edited);
        // Taken before the apply and changed only by the case's own expectation, so the comparison
        // of whole states also catches a change in another group.
        DeviceState expected = bench.mouse.state();
        // Over Bluetooth the polling case must leave the mouse as it was and send the prologue
        // alone.
        const bool travels = std::string(c.report) != "polling report" || pollingTravels();
        if (travels)
            c.expect(expected);
        // Leaves only this apply's reports in the log for the comparison below.
        bench.mouse.clearLog();
        bench.applyThroughTransport(edited, lastApplied, false);
        EXPECT_EQ(bench.mouse.state(), expected);
        if (travels) {
            EXPECT_EQ(bench.acceptedReports(), (std::vector<std::string>{"prologue", c.report}));
        } else {
            EXPECT_EQ(bench.acceptedReports(), std::vector<std::string>{"prologue"});
        }
        EXPECT_EQ(bench.mouse.refusedCount(), 0);
        // Also done when the change did not travel, so the next case differs from its base by its
        // own edit alone.
        lastApplied = edited;
    }
}

// Changes the mouse behind the profile's back, then checks the whole record, so fields the
// read-back does not cover, such as the button bindings, must stay untouched.
TEST_P(ApplyAndReadBack, ReadBackBringsTheMousesChangesIntoTheRecord)
{
    bench.applyThroughTransport(profile, ProfileConfig{}, true);
    DeviceState s = bench.mouse.state();
    s.stages[1].dpi = 6400;
    s.stages[1].colour = Rgb{1, 2, 3};
    s.stages[5].enabled = true;
    s.activeStage = 7;
    s.sensor = SensorOptions{0, 1, 0, 1};
    // Mode, brightness, speed and colour. Mode 2 with brightness 4 checks that reading takes the
    // stored brightness, though an apply in that mode would send 8.
    s.lighting = LightingSetting{2, 4, 7, Rgb{90, 80, 70}};
    s.sleepTimer = 0x35;
    s.lightOffTimer = 12;
    s.debounce = 3;
    s.pollingInterval = 4;
    s.highSpeedPolling = 1;
    bench.mouse.setState(s);

    ProfileConfig expected = profile;
    // 6400 / 50 = 128, and the read-back has to set the value and its copy alike.
    expected.dpiValue[1] = expected.dpiValueCopy[1] = 128;
    expected.dpiColour[1] = Colour{1, 2, 3, 0};
    expected.stageEnabled[5] = 1;
    // The mouse's stage 7, counted from 0.
    expected.currentStage = 6;
    expected.liftOffDistance = 0;
    expected.rippleControl = 1;
    expected.angleSnap = 0;
    expected.motionSync = 1;
    expected.lightMode = 2;
    expected.lightBrightness = 4;
    expected.breathSpeed = 2; // the mouse's speed 7 is 9 - 7
    expected.lightColour = Colour{90, 80, 70, 0};
    expected.sleepTimer = 0x35;
    expected.lightOffTimer = 12;
    expected.debounceTime = 3;
    // Interval 4 is at index 1 of the table in intervalOf.
    expected.pollingRate = 1;
    // Over Bluetooth the reply carries no high-speed rate, so the record keeps its own.
    expected.highSpeedPollingRate = GetParam() == Path::Bluetooth ? profile.highSpeedPollingRate : 1;

    ProfileConfig record = profile;
    bench.queryThroughTransport(record);
    EXPECT_EQ(record, expected);
    EXPECT_EQ(bench.mouse.refusedCount(), 0);
}

// The path name becomes the end of the test name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Connections, ApplyAndReadBack,
                         ::testing::Values(Path::Cable, Path::Receiver24, Path::Bluetooth),
                         [](const ::testing::TestParamInfo<Path>& param) { return pathName(param.param); });

} // namespace
} // namespace kestrova::test
