// Assigning functions to buttons without a window: the one-left-click rule, the shortcut and
// macro paths with answered dialogs, where the menu opens, and bringing macro copies up to date.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "macros/macro_list.h"
#include "page/button_assignment.h"
#include "protocol/button_functions.h"
#include "page/macro_bindings_sync.h"
#include "profiles/profile_defaults.h"
#include "profiles/profile_store.h"
#include "unit/macros/macro_test_data.h"
#include "support/disk_store_files.h"

namespace kestrova::test {
namespace {

// Dialogs that write down what they were shown and answer as told.
struct AnsweredDialogs {
    // Goes up once per call of the first callback in dialogs(), so a test can tell a refusal from
    // a run that made no call at all.
    int refusals = 0;
    std::vector<ShortcutChoice> shortcutsShown;
    std::vector<MacroChoice> macrosShown;
    // An empty answer stands for a cancelled dialog, and it is the default: a test that sets no
    // answer cancels whatever dialog opens. The same holds for macroAnswer.
    std::optional<ShortcutChoice> shortcutAnswer;
    std::optional<MacroChoice> macroAnswer;

    // Builds the three callbacks in the order refusal, shortcut, macro. They capture this, so the
    // AnsweredDialogs object must outlive what is returned; the fixture keeps it as a member and
    // asks for new callbacks on each assign().
    AssignmentDialogs dialogs()
    {
        return {[this] { ++refusals; },
                [this](const ShortcutChoice& shown) {
                    shortcutsShown.push_back(shown);
                    return shortcutAnswer;
                },
                [this](const MacroChoice& shown) {
                    macrosShown.push_back(shown);
                    return macroAnswer;
                }};
    }
};

class ButtonAssignmentTest : public ::testing::Test {
protected:
    // Leaves one macro with two actions at position 0, which makes 0 the only position a macro
    // dialog can validly answer.
    ButtonAssignmentTest() { macros.append(macroNamed(u"Burst", {press(0x04, 10), release(0x04, 20)})); }

    // button counts from 0 while buttonSlot() counts from 1, so assign(4, ...) concerns slot 5.
    // The tests look at the returned Assignment, and one that needs the new binding in the record
    // for a later call stores it there itself.
    Assignment assign(std::size_t button, std::string_view item)
    {
        return assignButtonFunction(*record, button, item, macros, answers.dialogs());
    }

    std::unique_ptr<ProfileConfig> record = std::make_unique<ProfileConfig>(defaultProfile(u"P"));
    MacroList macros{test::diskFiles(), "unused.data"};
    AnsweredDialogs answers;
};

// One row of the one-left-click table. codes uses 1-based slots and button is 0-based, so the pair
// {2, 1} and button 1 mean the same button. Slots that are not listed keep the function of the
// default profile.
struct LeftClickCase {
    const char* name;
    std::vector<std::pair<std::size_t, std::uint8_t>> codes; // slot, code set before
    std::size_t button;                                      // 0-based
    const char* item;
    // Decides both expectations at once: Unchanged with one refusal, or another outcome with none.
    bool refused;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name in a
// failure instead of the bytes of the struct.
void PrintTo(const LeftClickCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the parameter without a second ::testing::Test base, which TestWithParam
// would bring in beside the one of ButtonAssignmentTest.
class OneLeftClickTest : public ButtonAssignmentTest, public ::testing::WithParamInterface<LeftClickCase> {};

TEST_P(OneLeftClickTest, RefusesTakingAwayTheLastLeftClickOfButtonsOneToSixteen)
{
    // The slots are set before the binding is copied below, so a refused row is compared with the
    // state of its own row and not with the default profile.
    for (const auto& [slot, code] : GetParam().codes)
        buttonSlot(*record, slot).functionCode = code;
    const ButtonBinding before = record->buttons[GetParam().button];
    const Assignment result = assign(GetParam().button, GetParam().item);
    EXPECT_EQ(result.outcome == AssignmentOutcome::Unchanged, GetParam().refused);
    EXPECT_EQ(answers.refusals, GetParam().refused ? 1 : 0);
    if (GetParam().refused) {
        EXPECT_EQ(result.binding, before);
        EXPECT_TRUE(answers.shortcutsShown.empty() && answers.macrosShown.empty()) << "no dialog after a refusal";
    } else {
        // The expected code is looked up from the item name, so the accepted rows check that the
        // chosen item reaches the binding, not which number it has.
        EXPECT_EQ(result.binding.functionCode, menuItemFunctionCode(GetParam().item));
    }
}

// With no codes listed, slot 1 holds the one left click that counts, so changing button 0 is
// refused. A left click on slot 2, 13 or 16 lifts the refusal, one on 17 or 18 does not. In the
// last row slot 1 holds code 2 and slot 2 the only left click; giving slot 1 a left click takes
// none away. In the row with the unknown item, button 1 is that last left click, but the item
// gives a left click again, so nothing is lost.
INSTANTIATE_TEST_SUITE_P(
    Cases, OneLeftClickTest,
    ::testing::Values(LeftClickCase{"OnlyLeftClickMadeRight", {}, 0, "ms_5_menu", true},
                      LeftClickCase{"SecondLeftClickOnSlot2", {{2, 1}}, 0, "ms_5_menu", false},
                      LeftClickCase{"LeftClickOnSlot13Counts", {{13, 1}}, 0, "ms_5_menu", false},
                      LeftClickCase{"LeftClickOnSlot16Counts", {{16, 1}}, 0, "MS_5_VOLUME_UP", false},
                      LeftClickCase{"LeftClickOnSlot17CountsForNothing", {{17, 1}}, 0, "ms_5_menu", true},
                      LeftClickCase{"LeftClickOnSlot18CountsForNothing", {{18, 1}}, 0, "ms_5_button_off", true},
                      LeftClickCase{"RefusedBeforeTheShortcutDialog", {}, 0, "ms_5_shortcut", true},
                      LeftClickCase{"RefusedBeforeTheMacroDialog", {}, 0, "ms_5_select_macro", true},
                      LeftClickCase{"UnknownItemGivesLeftClick", {{1, 2}, {2, 1}}, 1, "ms_5_no_such_item", false},
                      LeftClickCase{"LeftClickMovedToAnotherButton", {{1, 2}, {2, 1}}, 0, "ms_5_click", false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ButtonAssignmentTest, ShortcutOnAMacroButtonShowsNoKeyAndACancelLeavesTheMacro)
{
    // Slot 5 is button 4 of the call below. It gets a macro together with leftovers of an earlier
    // shortcut: key, reserved bytes and modifiers.
    ButtonBinding& slot5 = buttonSlot(*record, 5);
    slot5.functionCode = kFunctionMacro;
    setWideText(slot5.macroName, u"Burst");
    slot5.shortcutKey = 0x3E;
    slot5.reserved4 = {1, 2, 3};
    slot5.shortcutModifiers = kModifierCtrl | kModifierAlt;

    const Assignment result = assign(4, "ms_5_shortcut");

    ASSERT_EQ(answers.shortcutsShown.size(), 1u);
    // The fields of ShortcutChoice run Ctrl, Shift, Alt, a fourth modifier, key. Ctrl and Alt are
    // shown from the leftovers, whereas key 0x3E is replaced by 0 because the button's function is
    // a macro.
    EXPECT_EQ(answers.shortcutsShown[0], (ShortcutChoice{true, false, true, false, 0}))
        << "modifiers from the earlier shortcut, no key";
    // Kept differs from Unchanged: the function and the macro name survive the cancel, yet the
    // returned binding is not identical to the old one, since the key and the reserved bytes are
    // cleared.
    EXPECT_EQ(result.outcome, AssignmentOutcome::Kept);
    EXPECT_EQ(result.binding.functionCode, kFunctionMacro);
    EXPECT_EQ(result.binding.shortcutKey, 0);
    EXPECT_EQ(result.binding.reserved4, (std::array<std::uint8_t, 3>{}));
    EXPECT_EQ(wideText(result.binding.macroName), u"Burst");
}

TEST_F(ButtonAssignmentTest, ShortcutConfirmedEmptyKeepsTheFunctionAndAKeyAssignsIt)
{
    // A confirmed dialog with neither key nor modifier counts as no shortcut, so the button keeps
    // the function it had.
    answers.shortcutAnswer = ShortcutChoice{};
    Assignment result = assign(6, "ms_5_shortcut");
    EXPECT_EQ(result.outcome, AssignmentOutcome::Kept);
    EXPECT_EQ(result.binding.functionCode, buttonSlot(*record, 7).functionCode);

    answers.shortcutAnswer = ShortcutChoice{true, true, true, true, 0x3D};
    result = assign(6, "ms_5_shortcut");
    EXPECT_EQ(result.outcome, AssignmentOutcome::Assigned);
    EXPECT_EQ(result.binding.functionCode, kFunctionShortcut);
    EXPECT_EQ(result.binding.shortcutModifiers, 15);
    EXPECT_EQ(result.binding.shortcutKey, 0x3D);
    // The last two bytes are the modifiers and the key: all four modifiers give 1 + 2 + 4 + 8 =
    // 15, and 0x3D is 61.
    EXPECT_EQ(encodeButtonFunction(result.binding, 0), (DeviceBytes{17, 15, 61}));

    // A shortcut button keeps its key when its dialog opens again; a modifier alone is enough.
    buttonSlot(*record, 7) = result.binding;
    // Shift without a key. The dialog must first show the shortcut stored in slot 7 just above,
    // then this answer replaces the whole set of modifiers, 15 becoming Shift alone.
    answers.shortcutAnswer = ShortcutChoice{false, true, false, false, 0};
    result = assign(6, "ms_5_shortcut");
    EXPECT_EQ(answers.shortcutsShown.back(), (ShortcutChoice{true, true, true, true, 0x3D}));
    EXPECT_EQ(result.outcome, AssignmentOutcome::Assigned);
    EXPECT_EQ(result.binding.shortcutModifiers, kModifierShift);
}

TEST_F(ButtonAssignmentTest, MacroPositionOutsideTheListOrCancelChangesNothing)
{
    const ButtonBinding before = buttonSlot(*record, 4);
    // Three answers that must end alike: a cancel, position 1, which is one past the end of a list
    // with a single macro, and -1, which is what the dialog is shown for a button without a macro.
    for (std::optional<MacroChoice> answer : {std::optional<MacroChoice>{}, std::optional(MacroChoice{1, 0, 3}),
                                              std::optional(MacroChoice{-1, 0, 3})}) {
        answers.macroAnswer = answer;
        const Assignment result = assign(3, "ms_5_select_macro");
        EXPECT_EQ(result.outcome, AssignmentOutcome::Unchanged);
        EXPECT_EQ(result.binding, before);
    }
    // Without a macro the dialog starts at position -1, mode 0 and repeat 1; the repeat shown is 1
    // and not 0 because the lowest valid count is 1.
    EXPECT_EQ(answers.macrosShown.front(), (MacroChoice{-1, 0, 1})) << "a button without a macro";
}

TEST_F(ButtonAssignmentTest, MacroChosenIsCopiedIntoTheBindingAndShownWhenItOpensAgain)
{
    // Position 0, mode 2 and a repeat of 300, above the upper limit, so that the stored value
    // shows the clamp.
    answers.macroAnswer = MacroChoice{0, 2, 300};
    const Assignment result = assign(3, "ms_5_select_macro");
    ASSERT_EQ(result.outcome, AssignmentOutcome::Assigned);
    const ButtonBinding& b = result.binding;
    EXPECT_EQ(b.functionCode, kFunctionMacro);
    EXPECT_EQ(b.macroMode, 2u);
    EXPECT_EQ(b.macroRepeat, 255u) << "held within 1 to 255";
    EXPECT_EQ(b.macroListIndex, 0);
    EXPECT_EQ(wideText(b.macroName), u"Burst");
    EXPECT_EQ(b.macroActionCount, 2);
    // The binding carries its own copy of the actions, which is why syncMacroBindings() has to
    // refresh it after the list changes.
    EXPECT_EQ(b.macroActions, macros.macro(0).actions);

    // The dialog is filled from the record, so the binding must be stored before the second call.
    // That call is cancelled, as only what it shows matters, and it shows the clamped 255 instead
    // of 300.
    buttonSlot(*record, 4) = b;
    answers.macroAnswer.reset();
    assign(3, "ms_5_select_macro");
    EXPECT_EQ(answers.macrosShown.back(), (MacroChoice{0, 2, 255}));
}

TEST(ButtonMenuPlace, OpensBesideTheButtonAndMovesUpNearTheBottomOfTheScreen)
{
    // 20 items need 444 pixels: from y = 600 they fit on a 1080-pixel screen, from 700 not.
    EXPECT_EQ(buttonMenuPlace(100, 200, 300, 400, 20, 1080), (MenuPlace{400, 600, false}));
    // The menu's corner is the sum of both offsets: x = 100 + 300 = 400, y = 300 + 400 = 700.
    // Since 700 + 444 = 1144 passes 1080, the menu goes up by its height less 25, to 281.
    EXPECT_EQ(buttonMenuPlace(100, 300, 300, 400, 20, 1080), (MenuPlace{400, 700 - 444 + 25, true}));
    // Here y + 444 is exactly 1080, so the comparison has to include equality.
    EXPECT_EQ(buttonMenuPlace(0, 0, 50, 1080 - 444, 20, 1080).movedUp, true) << "touching the edge counts";
}

// --- macro synchronisation ---

class MacroSyncTest : public ::testing::Test {
protected:
    // Three profiles, indices 0 to 2, and one macro with three actions at position 0. The tests
    // rely on profile 0 being the selected one.
    MacroSyncTest()
    {
        for (const char16_t* name : {u"A", u"B", u"C"})
            store.appendProfile(defaultProfile(name));
        macros.append(macroNamed(u"Rapid Fire", {press(0x2C, 5), release(0x2C, 5), press(0x2C, 5)}));
    }

    // The profile index starts at 0 and the slot number at 1.
    ButtonBinding& slot(std::size_t profile, std::size_t s) { return buttonSlot(store.profile(profile), s); }
    // Fills in a stale copy on purpose: one action where the listed macro has three, and position
    // 4 in a list of one. A refresh, a reset and an untouched binding can then be told apart.
    void nameMacro(std::size_t profile, std::size_t s, std::u16string_view name, std::uint8_t code = kFunctionMacro)
    {
        ButtonBinding& b = slot(profile, s);
        b.functionCode = code;
        setWideText(b.macroName, name);
        b.macroActionCount = 1;
        b.macroMode = 1;
        b.macroRepeat = 7;
        b.macroListIndex = 4;
    }

    ProfileStore store{test::diskFiles(), "unused.pro"};
    MacroList macros{test::diskFiles(), "unused.data"};
};

TEST_F(MacroSyncTest, ADeletedMacroResetsItsButtonsInEveryProfileButNotBeyondButtonTwelve)
{
    nameMacro(0, 3, u"Gone");
    nameMacro(2, 3, u"Gone");
    nameMacro(1, 14, u"Gone");
    // Copied before the sync, because slot() returns a reference into the store and would follow a
    // change.
    const ButtonBinding slot14 = slot(1, 14);

    const MacroSyncResult result = syncMacroBindings(store, macros);

    for (std::size_t profile : {0u, 2u}) {
        const ButtonBinding& b = slot(profile, 3);
        EXPECT_EQ(b.functionCode, 3) << "wheel click, the default of button 3";
        // A reset clears the macro fields along with the function. A name left behind would make
        // the button take part again at the next sync.
        EXPECT_EQ(b.macroListIndex, -1);
        EXPECT_EQ(b.macroName[0], 0);
        EXPECT_EQ(b.macroActionCount, 0);
        EXPECT_EQ(b.macroMode, 0u);
    }
    EXPECT_EQ(slot(1, 14), slot14) << "button 14 is outside the synchronised buttons";
    EXPECT_TRUE(result.anyChanged);
    EXPECT_TRUE(result.selectedTookPart);
}

TEST_F(MacroSyncTest, ARenamedMacroIsFoundIgnoringCaseAndItsCopyRefreshed)
{
    nameMacro(1, 2, u"RAPID FIRE");
    // The lookup matches RAPID FIRE with Rapid Fire, then name and actions are taken from the
    // list, so the binding ends up with the list's spelling.
    const MacroSyncResult result = syncMacroBindings(store, macros);
    const ButtonBinding& b = slot(1, 2);
    EXPECT_EQ(b.functionCode, kFunctionMacro);
    EXPECT_EQ(wideText(b.macroName), u"Rapid Fire");
    EXPECT_EQ(b.macroActionCount, 3);
    EXPECT_EQ(b.macroActions, macros.macro(0).actions);
    EXPECT_EQ(b.macroMode, 1u) << "mode, repeat and position stay";
    EXPECT_EQ(b.macroRepeat, 7u);
    // The position stays 4 although the macro sits at 0, so after a sync macroListIndex cannot be
    // relied on to find the macro; the name does that.
    EXPECT_EQ(b.macroListIndex, 4);
    EXPECT_TRUE(result.anyChanged);
    EXPECT_FALSE(result.selectedTookPart) << "profile 0 is the selected one";
}

TEST_F(MacroSyncTest, AButtonThatOnlyStillNamesAMacroTakesPartAndOthersAreLeftAlone)
{
    nameMacro(0, 9, u"Gone", 7); // DPI up now, the macro fields left from before
    // A full copy of profile 1, which names no macro, to show that the sync leaves its record as
    // it was.
    const auto before = std::make_unique<ProfileConfig>(store.profile(1));
    const MacroSyncResult result = syncMacroBindings(store, macros);
    // Code 7 is not the macro function, but the leftover name alone brings the button in. As no
    // macro is called Gone, the current function is replaced by the default of slot 9.
    EXPECT_EQ(slot(0, 9).functionCode, defaultFunctionCode(9));
    EXPECT_EQ(store.profile(1), *before);
    EXPECT_TRUE(result.selectedTookPart);

    // The first run cleared the name, so the second finds nothing to do; a sync can be repeated
    // without reporting new changes.
    const MacroSyncResult again = syncMacroBindings(store, macros);
    EXPECT_FALSE(again.anyChanged);
    EXPECT_FALSE(again.selectedTookPart);
}

} // namespace
} // namespace kestrova::test
