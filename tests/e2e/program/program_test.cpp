// The real program on its own X server against the virtual mouse: it shows its window, keeps to
// one instance, answers on the virtual mouse's control socket, ends cleanly on SIGTERM (plain X
// servers have no tray, so the tray menu's "exit" cannot be reached there; the signal takes the
// same way out) and leaves its settings and stores in a fresh Data folder.

#include "macros/macro_list.h"
#include "profiles/profile_store.h"
#include "program_on_x.h"
#include "support/disk_store_files.h"

namespace kestrova::test {
namespace {

// The fourth DPI stage's choice (the stages are listed in order).
const ControlQuery kStageFour{"check box", "Current stage", std::nullopt, kMainWindow, 3};
// A callout of the mouse drawing, by the button number its badge shows.
ControlQuery callout(int button) { return {"push button", "Button assignment", std::to_string(button), kMainWindow}; }

TEST_F(ProgramOnX, ShowsItsWindowKeepsOneInstanceAndEndsCleanly)
{
    // An unknown argument starts the program like no arguments would.
    ChildProcess first(KESTROVA_PROGRAM_PATH, {"--simulate=2.4g", "--no-such-option"});
    ASSERT_TRUE(first.started());

    const std::optional<std::string> line = first.readLine(20s);
    ASSERT_TRUE(line.has_value()) << "no control socket line";
    ASSERT_EQ(line->rfind(kSocketLine, 0), 0u) << *line;
    const fs::path socket = line->substr(sizeof kSocketLine - 1);
    EXPECT_EQ(socket.parent_path(), runtime);
    struct stat info {};
    ASSERT_EQ(::stat(socket.c_str(), &info), 0) << socket;
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "only the user reaches the virtual mouse";
    EXPECT_TRUE(mouseState(socket.string()).has_value()) << stateLine(socket.string());

    const std::string window = findWindow();
    ASSERT_FALSE(window.empty()) << "the main window did not appear";
    const fs::path shot = dir / "main.png";
    const ProgramResult taken = sh("xwd -silent -id " + window + " | xwdtopnm 2>/dev/null | pnmtopng > " + shot.string());
    ASSERT_EQ(taken.exitCode, 0) << taken.err;
    const std::string png = readFile(shot);
    ASSERT_GT(png.size(), 4000u) << "an empty picture";
    EXPECT_EQ(png.substr(1, 3), "PNG");
    const ProgramResult size = sh("xwd -silent -id " + window + " | xwdtopnm 2>/dev/null | head -c 20");
    // The skin asks for 1200 x 780; the window keeps to 94 % of the 1280 x 800 screen.
    EXPECT_NE(size.out.find("1200 752"), std::string::npos) << size.out;
    std::error_code ec;
    fs::copy_file(shot, KESTROVA_SCREENSHOT_PATH, fs::copy_options::overwrite_existing, ec);

    // Another window over it, then a second start: that one gives up with 1 and the first
    // comes to the top.
    ChildProcess cover("/usr/bin/xlogo", {"-geometry", "1280x800+0+0"});
    ASSERT_FALSE(trimmed(sh("timeout 20 xdotool search --sync --onlyvisible --class XLogo").out).empty());
    ASSERT_NE(topWindow(), window) << "the cover is on top";
    const ProgramResult second = runProgram(KESTROVA_PROGRAM_PATH, {"--simulate=2.4g"});
    EXPECT_EQ(second.exitCode, 1) << second.out << second.err;
    EXPECT_TRUE(becomesTopWindow(window)) << "the running window was not brought to the front";

    first.signal(SIGTERM);
    const std::optional<int> code = first.waitForExit(20s);
    ASSERT_TRUE(code.has_value()) << "the program did not end";
    EXPECT_EQ(*code, 0);
    EXPECT_FALSE(fs::exists(socket)) << "the control socket is removed at the end";

    const std::string config = readFile(data / "CONFIG.ini");
    EXPECT_NE(config.find("[SETTING]"), std::string::npos) << config;
    EXPECT_NE(config.find("lanId=2"), std::string::npos) << config;
    struct Names : TextLookup {
        std::u16string text(std::string_view) override { return u"Profile"; }
    } names;
    ProfileStore profiles(diskFiles(), data / "ms_5" / "pro.data");
    const ProfileStoreLoad loaded = profiles.load(names);
    EXPECT_TRUE(loaded.fromFile && loaded.error.empty()) << loaded.error;
    EXPECT_GE(profiles.profileCount(), 1u);
    EXPECT_TRUE(fs::exists(data / "ms_5" / "macro.data"));
    MacroList macros(diskFiles(), data / "ms_5" / "macro.data");
    EXPECT_TRUE(macros.loadMacroList(nullptr, MacroList::Unusable::Leave));
}

// A click on the device page reaches the virtual mouse: the fourth DPI stage becomes the
// mouse's active stage (the control socket counts stages from 1).
TEST_F(ProgramOnX, AStageChosenOnTheDevicePageReachesTheMouse)
{
    ASSERT_NO_FATAL_FAILURE(withAccessibility());
    ChildProcess program(KESTROVA_PROGRAM_PATH, {"--simulate=2.4g"});
    std::string socket, window;
    ASSERT_NO_FATAL_FAILURE(startSimulated(program, socket, window));

    const auto onStageFour = [&socket] {
        const std::optional<ReportedMouse> mouse = mouseState(socket);
        return mouse && mouse->state.activeStage == 4;
    };
    ASSERT_FALSE(onStageFour());
    // The page shows once the receiver has been found; choosing the stage again does no harm.
    EXPECT_TRUE(clickUntil(kStageFour, onStageFour)) << stateLine(socket) << "\n" << describe(tree());

    endWithSigterm(program);
}

// A button reassigned through the window reaches the mouse: button 2's callout opens the
// assignment menu, and its last item ("Disabled") turns the button off.
TEST_F(ProgramOnX, AButtonReassignedInTheWindowReachesTheMouse)
{
    ASSERT_NO_FATAL_FAILURE(withAccessibility());
    ChildProcess program(KESTROVA_PROGRAM_PATH, {"--simulate=2.4g"});
    std::string socket, window;
    ASSERT_NO_FATAL_FAILURE(startSimulated(program, socket, window));

    const auto button = [&socket](std::size_t index) {
        const std::optional<ReportedMouse> mouse = mouseState(socket);
        return mouse ? mouse->state.buttons.at(index) : ButtonTriple{0xFF, 0xFF, 0xFF};
    };
    // Once the page is up, a stage chosen sends the whole profile, with button 2 a right click.
    ASSERT_TRUE(clickUntil(kStageFour, [&] { return button(1) == ButtonTriple{3, 0, 0}; }))
        << stateLine(socket) << "\n" << describe(tree());
    EXPECT_EQ(button(0), (ButtonTriple{2, 0, 0}));

    ASSERT_FALSE(clickUntilAWindowOpens(window, callout(2)).empty())
        << "button 2's menu did not open\n" << describe(tree());
    // The accessibility bus leaves pop-up menus out; the keyboard reaches the last item.
    ASSERT_EQ(sh("xdotool key Up Return").exitCode, 0);
    EXPECT_TRUE(soon([&] { return button(1) == ButtonTriple{1, 0, 0}; })) << stateLine(socket);
    EXPECT_EQ(button(0), (ButtonTriple{2, 0, 0})) << "button 1 kept";

    endWithSigterm(program);
}

// The DPI button pressed on the mouse (through the control socket) brings up the DPI popup: a
// small window on top of the main window, in the lower right of the screen.
TEST_F(ProgramOnX, ADpiPressOnTheMouseShowsThePopup)
{
    ChildProcess program(KESTROVA_PROGRAM_PATH, {"--simulate=2.4g"});
    std::string socket, window;
    startSimulated(program, socket, window);
    if (HasFatalFailure())
        return;

    // The press reaches the page once the receiver is bound; pressing again does no harm.
    std::string popup;
    soon([&] {
        if (sendControlCommand(socket, "press dpi").value_or("") != "ok")
            return false;
        const std::string top = topShownWindow();
        if (!top.empty() && top != window)
            popup = top;
        return !popup.empty();
    });
    ASSERT_FALSE(popup.empty()) << "no popup came up";
    const ProgramResult info = sh("xwininfo -id " + popup);
    EXPECT_NE(info.out.find("Width: 200"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Height: 50"), std::string::npos) << info.out;

    const fs::path shot = dir / "popup.png";
    const ProgramResult taken = sh("xwd -silent -id " + popup + " | xwdtopnm 2>/dev/null | pnmtopng > " + shot.string());
    ASSERT_EQ(taken.exitCode, 0) << taken.err;
    EXPECT_EQ(readFile(shot).substr(1, 3), "PNG");

    endWithSigterm(program);
}

// A macro recorded in the macro editor through the input hook: two keys typed with xdotool while
// the record button is on become four actions in macro.data; assigned to button 6 through its
// menu and the select-macro dialog, it reaches the virtual mouse with the button's function.
TEST_F(ProgramOnX, AMacroRecordedInTheEditorReachesAButtonOfTheMouse)
{
    ASSERT_NO_FATAL_FAILURE(withAccessibility());
    ChildProcess program(KESTROVA_PROGRAM_PATH, {"--simulate=2.4g"});
    std::string socket, window;
    ASSERT_NO_FATAL_FAILURE(startSimulated(program, socket, window));

    // The page shows once the receiver has been found, with the macro button at its end.
    ASSERT_FALSE(clickUntilAWindowOpens(window, {"push button", "Macros", std::nullopt, kMainWindow}).empty())
        << "the macro editor did not open\n" << describe(tree());

    // Record (a first macro is made for it), two keys, stop. The pauses give the input hook
    // time to start listening before the keys are typed, as a user's would.
    const std::optional<AccessibleObject> record = control({"check box", "Record", std::nullopt, "Macros"});
    ASSERT_TRUE(record) << describe(tree());
    const std::string recordClick = moveTo(*record) + " click 1";
    ASSERT_EQ(sh("xdotool " + recordClick + " sleep 0.5 key a sleep 0.2 key b sleep 0.3 " + recordClick).exitCode, 0);
    MacroList stored(diskFiles(), data / "ms_5" / "macro.data");
    const auto recorded = [&] {
        return stored.loadMacroList(nullptr, MacroList::Unusable::Leave) && stored.size() == 1 &&
               stored.macro(0).actionCount == 4;
    };
    ASSERT_TRUE(soon(recorded)) << stored.size() << " macros";
    const MacroRecord& macro = stored.macro(0);
    EXPECT_EQ(wideText(macro.name), u"Macro1");
    std::vector<std::pair<int, int>> actions; // key code, kind (1 press, 2 release)
    for (std::size_t i = 0; i < macro.actionCount; ++i)
        actions.emplace_back(macro.actions[i].code, macro.actions[i].kind);
    EXPECT_EQ(actions, (std::vector<std::pair<int, int>>{{4, 1}, {4, 2}, {5, 1}, {5, 2}}));

    const ControlQuery closeEditor{"push button", "Close", std::nullopt, "Macros"};
    ASSERT_TRUE(clickUntil(closeEditor, [&] { return !findShowing(tree(), closeEditor); }))
        << "the macro editor did not close";

    // Button 6's callout opens its menu; "Macro..." (the item above the last, which the
    // keyboard reaches) opens the select-macro dialog, where the macro is chosen and confirmed.
    ASSERT_FALSE(clickUntilAWindowOpens(window, callout(6)).empty())
        << "the button's menu did not open\n" << describe(tree());
    ASSERT_EQ(sh("xdotool key Up Up Return").exitCode, 0);
    const std::string chooser =
        trimmed(sh("timeout 20 xdotool search --sync --onlyvisible --name '^Choose a macro$' | head -n 1").out);
    ASSERT_FALSE(chooser.empty()) << "the select-macro dialog did not open";
    ASSERT_TRUE(click({"list item", "Macro1", std::nullopt, "Choose a macro"})) << describe(tree());
    ASSERT_TRUE(click({"push button", "OK", std::nullopt, "Choose a macro"})) << describe(tree());

    // The mouse holds the macro's four events for button 6, played once.
    const auto held = [&socket] {
        const std::optional<ReportedMouse> mouse = mouseState(socket);
        return mouse ? mouse->macros : std::vector<HeldMacro>{};
    };
    EXPECT_TRUE(soon([&] { return held().size() == 1 && held()[0].events == 4; })) << stateLine(socket);
    const std::vector<HeldMacro> macros = held();
    ASSERT_EQ(macros.size(), 1u) << stateLine(socket);
    EXPECT_EQ(macros[0].button, 6);
    EXPECT_EQ(macros[0].repeat, 1);
    EXPECT_EQ(macros[0].events, 4);
    endWithSigterm(program);
}

} // namespace
} // namespace kestrova::test
