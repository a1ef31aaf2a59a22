#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "macro_editor_rig.h"
#include "macros/key_code_table.h"
#include "support/disk_store_files.h"

namespace kestrova {
namespace {

using namespace test;
using Recording = MacroEditorRig;

constexpr std::uint8_t kA = 4, kB = 5;

TEST_F(Recording, OneSecondPressAndReleaseOfAIntoANewMacro)
{
    open();
    editor->setDelayMode(DELAY_RECORDED);
    editor->toggleRecording(10);
    EXPECT_EQ(view.macroRows, std::vector<std::u16string>{u"Macro1"});
    EXPECT_TRUE(view.recordButtonChecked);
    EXPECT_EQ(hook.calls, (std::vector<std::string>{"installhook", "enablehook(1)", "mousewheelenable(0)"}));

    wait(300);
    tap(VK_A, 1000);
    EXPECT_TRUE(storedActions(0).empty()) << "nothing is stored while recording";
    EXPECT_EQ(view.delays(), (std::vector<std::u16string>{u"1000", u"1"}));

    hook.calls.clear();
    editor->toggleRecording(10);
    EXPECT_EQ(hook.calls, (std::vector<std::string>{"removehook", "removemousehook", "enablemousehook(0)",
                                                    "enablehook(0)", "mousewheelenable(0)"}));
    EXPECT_FALSE(view.recordButtonChecked);
    EXPECT_EQ(storedActions(0), (std::vector<MacroAction>{press(kA, 1000), release(kA, 1)}));
}

TEST_F(Recording, AHeldKeyGivesOnePress)
{
    open({macroNamed(u"M")});
    editor->onMacroRowSelected(0);
    editor->setDelayMode(DELAY_NONE);
    editor->toggleRecording(10);
    for (int i = 0; i < 12; ++i) {
        hook.keyDown(VK_A);
        wait(33);
    }
    hook.keyUp(VK_A);
    editor->toggleRecording(10);
    EXPECT_EQ(storedActions(0), (std::vector<MacroAction>{press(kA, 1), release(kA, 1)}));
}

TEST_F(Recording, DelayModes)
{
    struct Case {
        int mode;
        int defaultDelay;
        std::vector<std::uint16_t> delays;
    };
    const Case cases[] = {
        // B, still down at Stop, is released there.
        {DELAY_RECORDED, 40, {250, 400, 1, 1}},
        {DELAY_DEFAULT, 40, {40, 40, 40, 1}},
        {DELAY_DEFAULT, 0, {1, 1, 1, 1}}, // the default delay edit's 0 counts as 1
        {DELAY_NONE, 40, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        macros = MacroList(test::diskFiles(), file);
        memory = RecorderMemory{};
        open({macroNamed(u"M")});
        editor->onMacroRowSelected(0);
        editor->setDelayMode(c.mode);
        editor->toggleRecording(c.defaultDelay);
        hook.keyDown(VK_A);
        wait(250);
        hook.keyDown(VK_A + 1);
        wait(400);
        hook.keyUp(VK_A);
        editor->toggleRecording(c.defaultDelay);
        std::vector<std::uint16_t> delays;
        for (const MacroAction& a : storedActions(0))
            delays.push_back(a.delay);
        EXPECT_EQ(delays, c.delays);
    }
}

TEST_F(Recording, PausesAreMeasuredOnTheTickCountAndCapped)
{
    struct Case {
        long long startAt;
        long long pause;
        std::uint16_t delay;
    };
    const Case cases[] = {
        {0, 1000, 1000},
        {0, 70000, 25000},
        {0, 25000, 25000},
        {(1LL << 32) - 400, 1000, 1000}, // the 32-bit tick count wraps during the pause
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pause);
        macros = MacroList(test::diskFiles(), file);
        memory = RecorderMemory{};
        open({macroNamed(u"M")});
        editor->onMacroRowSelected(0);
        editor->setDelayMode(DELAY_RECORDED);
        if (c.startAt > clock.now().count())
            wait(c.startAt - clock.now().count());
        editor->toggleRecording(10);
        tap(VK_A, c.pause);
        editor->toggleRecording(10);
        EXPECT_EQ(storedActions(0), (std::vector<MacroAction>{press(kA, c.delay), release(kA, 1)}));
    }
}

TEST_F(Recording, WithoutASelectionTheRecordingReplacesTheActions)
{
    open({macroNamed(u"M", clicks(6))});
    editor->onMacroRowSelected(0);
    editor->onActionRowSelected(-1);
    editor->setDelayMode(DELAY_NONE);
    editor->toggleRecording(10);
    tap(VK_A, 5);
    editor->toggleRecording(10);
    EXPECT_EQ(storedActions(0), (std::vector<MacroAction>{press(kA, 1), release(kA, 1)}));
}

TEST_F(Recording, InsertedAfterActionThree)
{
    const std::vector<MacroAction> old{press(20, 11), release(20, 12), press(21, 13),
                                       release(21, 14), press(22, 15), release(22, 16)};
    open({macroNamed(u"M", old)});
    editor->onMacroRowSelected(0);
    editor->onActionRowSelected(3);
    editor->setDelayMode(DELAY_RECORDED);
    editor->toggleRecording(10);
    wait(500);
    hook.keyDown(VK_A + 1);
    wait(200);
    hook.keyUp(VK_A + 1);
    EXPECT_EQ(view.actionSelection, 5);
    editor->toggleRecording(10);
    EXPECT_EQ(storedActions(0), (std::vector<MacroAction>{old[0], old[1], old[2], old[3], press(kB, 200),
                                                          release(kB, 1), press(22, 500), old[5]}));
}

TEST_F(Recording, StopsByItselfAt190Actions)
{
    open({macroNamed(u"M", clicks(188))});
    editor->onMacroRowSelected(0);
    editor->setDelayMode(DELAY_NONE);
    editor->toggleRecording(10);
    tap(VK_A + 1, 3);
    EXPECT_FALSE(editor->recording());
    EXPECT_FALSE(view.recordButtonChecked);
    EXPECT_FALSE(hook.keyDown(VK_A + 2)) << "the hook was let go";
    const std::vector<MacroAction> actions = storedActions(0);
    ASSERT_EQ(actions.size(), 190u);
    EXPECT_EQ(actions[188], press(kB, 1));
    EXPECT_EQ(actions[189], release(kB, 1));
}

TEST_F(Recording, StopsWhenTheSizeReaches190)
{
    // 63 movements: 189 units.
    std::vector<MacroAction> moves(63, move(1, 1, 10));
    open({macroNamed(u"M", moves)});
    editor->onMacroRowSelected(0);
    editor->setDelayMode(DELAY_NONE);
    editor->toggleRecording(10);
    hook.keyDown(VK_A);            // size 190
    EXPECT_TRUE(editor->recording());
    hook.keyUp(VK_A);              // stops; the held A gets its release there
    EXPECT_FALSE(editor->recording());
    const std::vector<MacroAction> actions = storedActions(0);
    ASSERT_EQ(actions.size(), 65u);
    EXPECT_EQ(actions[63], press(kA, 1));
    EXPECT_EQ(actions.back(), release(kA, 1));
    // Recorded after the selected last action, which keeps its own delay.
    EXPECT_EQ(actions[62], move(1, 1, 10));
}

TEST_F(Recording, TheLastEventIsNotRecordedAgainByTheNextRecording)
{
    open({macroNamed(u"M")});
    editor->onMacroRowSelected(0);
    editor->setDelayMode(DELAY_NONE);
    editor->toggleRecording(10);
    tap(VK_A, 5);
    editor->toggleRecording(10);

    // The window is opened again: the memory of the last event outlives it.
    editor.reset();
    open();
    editor->onMacroRowSelected(0);
    editor->onActionRowSelected(-1);
    editor->toggleRecording(10);
    hook.keyUp(VK_A);  // the same event as the last one handled (and no press of this recording): dropped
    hook.keyDown(VK_A + 1);
    editor->toggleRecording(10);
    // B, down at Stop, is released there, after the default delay.
    EXPECT_EQ(storedActions(0), (std::vector<MacroAction>{press(kB, 10), release(kB, 1)}));
}

TEST_F(Recording, MouseButtonsAfterThePointerLeavesTheRecordButton)
{
    struct Case {
        HookButtonId button;
        bool down;
        MacroAction action;
    };
    const Case cases[] = {
        {HookButtonId::Left, true, press(CODE_MOUSE_LEFT, 1)},       {HookButtonId::Left, false, release(CODE_MOUSE_LEFT, 1)},
        {HookButtonId::Right, true, press(CODE_MOUSE_RIGHT, 1)},     {HookButtonId::Right, false, release(CODE_MOUSE_RIGHT, 1)},
        {HookButtonId::Middle, true, press(CODE_MOUSE_MIDDLE, 1)},   {HookButtonId::Middle, false, release(CODE_MOUSE_MIDDLE, 1)},
        {HookButtonId::Back, true, press(CODE_MOUSE_BACK, 1)},       {HookButtonId::Back, false, release(CODE_MOUSE_BACK, 1)},
        {HookButtonId::Forward, true, press(CODE_MOUSE_FORWARD, 1)}, {HookButtonId::Forward, false, release(CODE_MOUSE_FORWARD, 1)},
    };
    open({macroNamed(u"M")});
    editor->onMacroRowSelected(0);
    editor->setDelayMode(DELAY_NONE);
    editor->toggleRecording(10);
    editor->onPointerOverRecordButton(true);
    EXPECT_FALSE(hook.button(HookButtonId::Left, true)) << "no button events over the record button";
    editor->onPointerOverRecordButton(false);
    std::vector<MacroAction> expected;
    for (const Case& c : cases) {
        ASSERT_TRUE(hook.button(c.button, c.down));
        expected.push_back(c.action);
    }
    editor->onPointerOverRecordButton(true); // on the way to stop it
    editor->toggleRecording(10);
    EXPECT_EQ(storedActions(0), expected);
    EXPECT_EQ(std::count(hook.calls.begin(), hook.calls.end(), "enablemousehook(1)"), 1);
}

// The editor's own input is never recorded: a click on one of its buttons or a digit typed into
// one of its fields is left out, and so is the release of such a press; the release of a press
// that was recorded still is, wherever it happens. A press still down at Stop (the click on Stop
// itself) is released there.
TEST_F(Recording, TheEditorsOwnInputIsLeftOutAndEveryPressGetsItsRelease)
{
    open({macroNamed(u"M")});
    editor->onMacroRowSelected(0);
    editor->setDelayMode(DELAY_NONE);
    editor->toggleRecording(10);
    editor->onPointerOverRecordButton(false);
    const auto event = [&](HookEvent e, bool own) { editor->onHookEvent(e, own); };
    event(HookButton{HookButtonId::Left, true}, true); // a click on the editor's "Insert" button
    event(HookButton{HookButtonId::Left, false}, true);
    event(HookKey{VK_0 + 5, true}, true);               // a digit typed into the delay field
    event(HookKey{VK_0 + 5, false}, true);
    event(HookKey{VK_A, true}, false);                  // A pressed in the game
    event(HookKey{VK_A, false}, true);                  // and let go over the editor: still A's release
    event(HookButton{HookButtonId::Right, true}, false); // a right press elsewhere
    event(HookButton{HookButtonId::Left, true}, false);  // the press on Stop, as the hook saw it
    editor->toggleRecording(10);

    EXPECT_EQ(storedActions(0),
              (std::vector<MacroAction>{press(kA, 1), release(kA, 1), press(CODE_MOUSE_RIGHT, 1),
                                        press(CODE_MOUSE_LEFT, 1), release(CODE_MOUSE_RIGHT, 1),
                                        release(CODE_MOUSE_LEFT, 1)}));
}

TEST_F(Recording, ClosingTheWindowDuringARecordingLetsGoAndStoresNothing)
{
    open({macroNamed(u"M", clicks(2))});
    editor->onMacroRowSelected(0);
    editor->onActionRowSelected(-1);
    editor->toggleRecording(10);
    tap(VK_A, 5);
    hook.calls.clear();
    editor.reset();
    EXPECT_EQ(hook.calls.front(), "removehook");
    EXPECT_FALSE(hook.installed());
    EXPECT_EQ(storedActions(0), clicks(2));
}

TEST_F(Recording, KeyCaptureReplacesTheSelectedKeyWhileTheEditHasTheFocus)
{
    open({macroNamed(u"M", {press(kA, 20), release(kA, 30)})});
    editor->onMacroRowSelected(0);
    editor->onActionRowSelected(0);
    editor->beginKeyCapture();
    EXPECT_EQ(editor->hookTarget(), HookTarget::KeyCapture);
    hook.keyDown(VK_F1 + 4);
    hook.keyUp(VK_F1 + 4);
    EXPECT_EQ(storedActions(0)[0], press(0x3E, 20));
    EXPECT_EQ(view.keyEdit, u"key_F5");
    EXPECT_EQ(view.actionRows[0].keyText, u"key_F5");
    editor->endKeyCapture();
    EXPECT_EQ(hook.calls, (std::vector<std::string>{"installhook", "enablehook(1)", "removehook", "enablehook(0)"}));
    EXPECT_FALSE(hook.keyDown(VK_A));
    // An unknown key gives code 0.
    editor->beginKeyCapture();
    hook.keyDown(0x07);
    EXPECT_EQ(storedActions(0)[0].code, 0);
}

TEST_F(Recording, InWindowRecordingIsExplainedOncePerRun)
{
    windowOnly = true;
    open({macroNamed(u"M")});
    editor->onMacroRowSelected(0);
    editor->toggleRecording(10);
    editor->toggleRecording(10);
    editor->toggleRecording(10);
    editor->toggleRecording(10);
    editor.reset();
    open();
    editor->onMacroRowSelected(0);
    editor->toggleRecording(10);
    EXPECT_EQ(view.messages, std::vector<std::string>{"record_window_only_text"});
}

} // namespace
} // namespace kestrova
