/*
 * Runs kestrova-ctl as a child process on profile and macro files in a folder made for each test,
 * and judges it by its exit code, its output and the files it leaves. Input comes from the command
 * itself, from the project's own file functions or from raw bytes; results written by the command
 * are read back with those functions, so both sides must agree on the format. Single button
 * changes are table driven: each case makes a new profile, runs one `button set` and compares the
 * whole profile with the expected one.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "macros/macro_file.h"
#include "profiles/profile_defaults.h"
#include "profiles/profile_file.h"
#include "protocol/button_functions.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/disk_store_files.h"

namespace kestrova {
namespace {

using test::runProgram;

// `getline` drops the line ends and yields no empty entry after the last one, so the size of the
// result is the number of lines printed.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// The folder is new for each test, so tests can reuse names such as a.pro without meeting each
// other's files.
struct CtlFixture : ::testing::Test {
    test::TempDir dir;
    std::string path(const char* name) const { return (dir / name).string(); }
    test::ProgramResult ctl(const std::vector<std::string>& args) const { return runProgram(KESTROVA_CTL_PATH, args); }

    void writeBytes(const char* name, const std::string& bytes) const
    {
        // Binary and unchecked, so a test can give a file a wrong length or values that break the
        // rules. The stream is a temporary and closes at the end of the statement, before a
        // command opens the file.
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
};

// The non-ASCII name goes in as a command line argument, is compared as UTF-16 in the file and is
// looked for again in the printed text, so a wrong conversion on either way shows up here.
TEST_F(CtlFixture, NewProfileIsTheDefaultRecordWithItsName)
{
    const auto r = ctl({"profile", "new", "Gaming Ü", "-o", path("a.pro")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto read = readProfileFile(test::diskFiles(), path("a.pro"));
    ASSERT_TRUE(read);
    EXPECT_TRUE(sameImage(*read, defaultProfile(u"Gaming Ü")));

    const auto show = ctl({"profile", "show", path("a.pro")});
    ASSERT_EQ(show.exitCode, 0) << show.err;
    EXPECT_NE(show.out.find("name: Gaming Ü"), std::string::npos);
    EXPECT_NE(show.out.find("stage: 6, dpi: 26000, value: 520, enabled: true, colour: #ff00ff"), std::string::npos);
    EXPECT_NE(show.out.find("button: 10, code: 22, function: easy aim, deviceBytes: 100003"), std::string::npos);

    const auto json = ctl({"profile", "show", path("a.pro"), "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    EXPECT_EQ(json.out.front(), '{');
    EXPECT_NE(json.out.find("\"reportsPerSecond\": 1000"), std::string::npos);
    EXPECT_NE(json.out.find("\"function\": \"scroll down\""), std::string::npos);
}

// The second byte of each report is its whole length: 0a for the 10 bytes of the first, 38 for 56,
// 0f for 15, 09 for 9 and 3b for 59. Each byte prints as two hex digits, hence the doubled sizes.
// The two long reports are checked only by their start and length.
TEST_F(CtlFixture, ReportsOfADefaultProfileAreTheFiveGroupReports)
{
    ASSERT_EQ(ctl({"profile", "new", "P", "-o", path("a.pro")}).exitCode, 0);
    const auto r = ctl({"reports", path("a.pro")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto l = lines(r.out);
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[0], "0c0a01fe01fe00000000");
    EXPECT_EQ(l[1].substr(0, 6), "043801");
    EXPECT_EQ(l[1].size(), 2 * 56u);
    EXPECT_EQ(l[2], "050f0103036800ff00020401730000");
    EXPECT_EQ(l[3], "06090101fe00000000");
    EXPECT_EQ(l[4].substr(0, 6), "083b01");
    EXPECT_EQ(l[4].size(), 2 * 59u);
}

// Both profiles have the same name and differ in `sleepTimer` alone, so one group changes. The 0c
// report still comes first, with the same bytes as in the full set, which makes two lines in all.
TEST_F(CtlFixture, ReportsSinceAnOldFileAreOnlyTheChangedGroups)
{
    ProfileConfig old = defaultProfile(u"P");
    ProfileConfig changed = old;
    changed.sleepTimer = 0x1F;
    ASSERT_TRUE(writeProfileFile(test::diskFiles(), path("old.pro"), old));
    ASSERT_TRUE(writeProfileFile(test::diskFiles(), path("new.pro"), changed));
    const auto r = ctl({"reports", path("new.pro"), "--since", path("old.pro")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto l = lines(r.out);
    ASSERT_EQ(l.size(), 2u);
    // A default profile has 03 68 in bytes 4 and 5, counted from 0. With 0x1F the upper halves
    // become 1 and f, giving 13 f8, while the lower halves 3 and 8 belong to other settings and
    // must survive.
    EXPECT_EQ(l[0], "0c0a01fe01fe00000000");
    // The sleep timer's high nibble goes into byte 4, its low nibble into byte 5.
    EXPECT_EQ(l[1].substr(0, 12), "050f010313f8");
}

// Too short, too long, not a profile and not there all end the same way: exit code 1, the file
// named in the error, and no output, so that a script never takes half a result for a whole one.
TEST_F(CtlFixture, BadFilesAreRefusedWithAClearError)
{
    writeBytes("short.pro", std::string(1000, '\0'));
    writeBytes("long.pro", std::string(101541, 'x'));
    writeBytes("garbage.pro", "not a profile at all");
    for (const char* name : {"short.pro", "long.pro", "garbage.pro", "missing.pro"}) {
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"profile", "show", path(name)}, {"reports", path(name)},
              {"reports", path(name), "--since", path(name)}}) {
            const auto r = ctl(args);
            EXPECT_EQ(r.exitCode, 1) << name;
            EXPECT_TRUE(r.out.empty()) << name;
            EXPECT_NE(r.err.find(name), std::string::npos) << r.err;
        }
    }
}

TEST_F(CtlFixture, ShortcutAndMacroButtonsAreNamed)
{
    // The last three bytes of each line are what the mouse would get. For the shortcut they are
    // 11, then 03 for Ctrl and Shift together, then 04 for the key, the same values as set here.
    ProfileConfig c = defaultProfile(u"P");
    buttonSlot(c, 2).functionCode = kFunctionShortcut;
    buttonSlot(c, 2).shortcutModifiers = kModifierCtrl | kModifierShift;
    buttonSlot(c, 2).shortcutKey = 4; // A
    buttonSlot(c, 3).functionCode = kFunctionMacro;
    setWideText(buttonSlot(c, 3).macroName, u"Combo");
    ASSERT_TRUE(writeProfileFile(test::diskFiles(), path("a.pro"), c));
    const auto show = ctl({"profile", "show", path("a.pro")});
    ASSERT_EQ(show.exitCode, 0) << show.err;
    EXPECT_NE(show.out.find("button: 2, code: 16, function: Ctrl+Shift+A, deviceBytes: 110304"), std::string::npos)
        << show.out;
    EXPECT_NE(show.out.find("button: 3, code: 17, function: macro Combo, deviceBytes: 120009"), std::string::npos)
        << show.out;
}

// Covers a press, a release and a move, the move with a negative coordinate that has to come out
// signed.
TEST_F(CtlFixture, MacroShowListsTheActions)
{
    MacroRecord m;
    setMacroName(m, u"Greet");
    m.actionCount = 3;
    m.actions[0] = MacroAction{0, 4, ACTION_PRESS, 0, 250, 0, 0, 0};
    m.actions[1] = MacroAction{0, 4, ACTION_RELEASE, 0, 20, 0, 0, 0};
    m.actions[2] = MacroAction{0, CODE_MOUSE_MOVE, ACTION_MOVE, 0, 5, 0, -12, 30};
    m.actions[3] = MacroAction{0, 5, ACTION_PRESS, 0, 7, 0, 0, 0}; // beyond the count: not shown
    ASSERT_TRUE(writeMacroFile(test::diskFiles(), path("m.macro"), m));

    const auto text = ctl({"macro", "show", path("m.macro")});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find("name: Greet"), std::string::npos);
    EXPECT_NE(text.out.find("size: 6"), std::string::npos);
    EXPECT_NE(text.out.find("- kind: press, code: 4, key: A, delay: 250"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("- kind: move, x: -12, y: 30, delay: 5"), std::string::npos) << text.out;
    // Holds because the count is 3: the fourth action is in the file, and its code 5 would be
    // printed if the command went by the content of the slots.
    EXPECT_EQ(text.out.find("code: 5"), std::string::npos);

    const auto json = ctl({"macro", "show", path("m.macro"), "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    EXPECT_NE(json.out.find("\"kind\": \"release\""), std::string::npos) << json.out;

    // One byte less and one byte more than 3096: the length must match exactly. Here a bad macro
    // file gives exit code 1.
    writeBytes("short.macro", std::string(3095, '\0'));
    writeBytes("long.macro", std::string(3097, '\0'));
    for (const char* name : {"short.macro", "long.macro", "missing.macro"}) {
        const auto r = ctl({"macro", "show", path(name)});
        EXPECT_EQ(r.exitCode, 1) << name;
        EXPECT_NE(r.err.find(name), std::string::npos) << r.err;
    }
}

// A wrong command line gives 2, which keeps it apart from the 1 of a file that cannot be read or
// written. The first case has no arguments at all, so the message must not index into it.
TEST_F(CtlFixture, UsageErrors)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"frobnicate"}, {"profile"}, {"profile", "new", "x"}, {"reports"},
          {"profile", "show"}, {"macro"}}) {
        const auto r = ctl(args);
        EXPECT_EQ(r.exitCode, 2) << (args.empty() ? "" : args[0]);
        EXPECT_FALSE(r.err.empty());
    }
    const auto help = ctl({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("reports FILE.pro [--since OLD.pro]"), std::string::npos);
    const auto version = ctl({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string("kestrova-ctl ") + KESTROVA_VERSION + "\n");
}

// The command line is right and only the write fails, hence 1 and not 2, and the error has to name
// the folder.
TEST_F(CtlFixture, WritingIntoAMissingFolderFailsAndSaysWhere)
{
    const auto r = ctl({"profile", "new", "P", "-o", path("no/such/folder/a.pro")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("no/such/folder"), std::string::npos) << r.err;
}

// --- button set, button list ---

struct ButtonSetCase {
    // Also becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    std::vector<std::string> args; // after "button set FILE.pro"
    int exitCode;
    std::size_t slot;             // checked when the exit code is 0
    // The code, modifiers and key are compared only when the change is accepted; the modifiers and
    // key only when the code is that of a shortcut.
    std::uint8_t code;
    std::uint8_t modifiers;
    std::uint8_t key;
    // Looked for only in a refusal: a piece of the text that tells the user the reason or the
    // right form.
    const char* errMentions;
};

// `CtlFixture` is already a `::testing::Test`, so the parameter comes through
// `WithParamInterface`; `TestWithParam` would bring in a second `Test` base.
class CtlButtonSetTest : public CtlFixture, public ::testing::WithParamInterface<ButtonSetCase> {};

TEST_P(CtlButtonSetTest, SetsOneButtonOrRefusesWithTheReason)
{
    const ButtonSetCase& c = GetParam();
    ASSERT_EQ(ctl({"profile", "new", "P", "-o", path("p.pro")}).exitCode, 0);
    const auto before = readProfileFile(test::diskFiles(), path("p.pro"));
    std::vector<std::string> args{"button", "set", path("p.pro")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = ctl(args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    const auto after = readProfileFile(test::diskFiles(), path("p.pro"));
    ASSERT_TRUE(before && after);
    if (c.exitCode != 0) {
        EXPECT_NE(r.err.find(c.errMentions), std::string::npos) << r.err;
        EXPECT_TRUE(sameImage(*after, *before)) << "a refused change leaves the file alone";
        return;
    }
    // Starts from the profile as it was, so any other field the command touched fails the
    // comparison. For a function that is not a shortcut this includes the button's own shortcut
    // fields, which must keep their old values.
    ProfileConfig expected = *before;
    ButtonBinding& b = buttonSlot(expected, c.slot);
    b.functionCode = c.code;
    if (c.code == kFunctionShortcut) {
        b.shortcutModifiers = c.modifiers;
        b.shortcutKey = c.key;
    }
    EXPECT_TRUE(sameImage(*after, expected)) << "only the one button changed";
}

// Modifiers add up as bits: Ctrl and Shift give 3, Alt alone 4, all four 15. A modifier without a
// key is accepted with key 0, but two keys or none of either are refused. In a new profile button
// 1 is the only left click, so taking it away is refused with 19, while the same `off` on button 2
// is accepted. Slots run from 1 to 18, and 0, 19 and `3x` test the edges.
INSTANTIATE_TEST_SUITE_P(
    Cases, CtlButtonSetTest,
    ::testing::Values(
        ButtonSetCase{"VolumeUp", {"7", "volume-up"}, 0, 7, 69, 0, 0, ""},
        ButtonSetCase{"NamesIgnoreCase", {"18", "DPI-Up"}, 0, 18, 7, 0, 0, ""},
        ButtonSetCase{"Off", {"2", "off"}, 0, 2, 0, 0, 0, ""},
        ButtonSetCase{"TiltLeft", {"13", "tilt-left"}, 0, 13, 13, 0, 0, ""},
        ButtonSetCase{"Shortcut", {"4", "shortcut:ctrl+shift+f5"}, 0, 4, 16, 3, 0x3E, ""},
        ButtonSetCase{"ShortcutAllFourOnF4", {"4", "shortcut:ctrl+shift+alt+win+f4"}, 0, 4, 16, 15, 0x3D, ""},
        ButtonSetCase{"ModifierOnly", {"4", "shortcut:alt"}, 0, 4, 16, 4, 0, ""},
        ButtonSetCase{"LastLeftClick", {"1", "right-click"}, 19, 0, 0, 0, 0, "left click"},
        ButtonSetCase{"LastLeftClickOff", {"1", "off"}, 19, 0, 0, 0, 0, "left click"},
        ButtonSetCase{"UnknownFunction", {"3", "teleport"}, 2, 0, 0, 0, 0, "button list"},
        ButtonSetCase{"MacroNeedsTheWindow", {"3", "select-macro"}, 2, 0, 0, 0, 0, "button list"},
        ButtonSetCase{"TwoKeys", {"4", "shortcut:a+b"}, 2, 0, 0, 0, 0, "shortcut:ctrl+shift+f5"},
        ButtonSetCase{"EmptyShortcut", {"4", "shortcut:"}, 2, 0, 0, 0, 0, "shortcut:ctrl+shift+f5"},
        ButtonSetCase{"SlotZero", {"0", "left-click"}, 2, 0, 0, 0, 0, "1 to 18"},
        ButtonSetCase{"SlotNineteen", {"19", "left-click"}, 2, 0, 0, 0, 0, "1 to 18"},
        ButtonSetCase{"SlotNotANumber", {"3x", "left-click"}, 2, 0, 0, 0, 0, "1 to 18"}),
    [](const auto& param) { return std::string(param.param.name); });

// A profile that breaks the rules is refused before anything is sent, with the code --help
// gives for that refusal and every value named: a file of zeros and one of impossible values.
TEST_F(CtlFixture, ApplyRefusesAProfileThatBreaksTheRules)
{
    // Ties the 19 expected below to the help text, so the number and its description cannot drift
    // apart.
    const auto help = ctl({"--help"});
    ASSERT_NE(help.out.find("  19  refused: the profile would break the rules"), std::string::npos) << help.out;

    ProfileConfig impossible = defaultProfile(u"Odd");
    impossible.lightMode = 99;
    impossible.debounceTime = 200;
    impossible.lightOffTimer = 250;
    // DPI is stored in steps of 50: the default sixth stage holds 520 for 26000. Here integer
    // division gives 1067, the value the error must name. Index 5 is stage 6.
    impossible.dpiValue[5] = 53392 / 50;
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> named;
    };
    // Both cases are full-length images, so it is the values that get them refused and not the
    // size, which would give exit code 1.
    const std::vector<std::uint8_t> image = profileImage(impossible);
    const Case cases[] = {
        {"zeros", std::string(profile_layout::kSize, '\0'), {"profileName", "stageEnabled", "button 1"}},
        {"impossible values", std::string(image.begin(), image.end()),
         {"lightMode: 99", "debounceTime: 200", "lightOffTimer: 250", "dpiValue[5]: 1067"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes("broken.pro", c.bytes);
        const auto r = ctl({"apply", path("broken.pro"), "--verify", "--simulate=cable"});
        EXPECT_EQ(r.exitCode, 19) << r.err;
        for (const std::string& field : c.named)
            EXPECT_NE(r.err.find(field), std::string::npos) << field << "\n" << r.err;
        // Neither word may appear, even though `--verify` asks for a check after writing: the
        // refusal has to come before both.
        EXPECT_EQ(r.out.find("verified"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("applied"), std::string::npos) << r.out;
    }
}

TEST_F(CtlFixture, ButtonListNamesEveryFunctionOfTheMenuOnceWithItsCode)
{
    const auto r = ctl({"button", "list"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::set<std::string> names;
    for (const std::string& line : lines(r.out)) {
        // A line is the name, a space and the code; the name ends at the first space.
        const std::string name = line.substr(0, line.find(' '));
        EXPECT_TRUE(names.insert(name).second) << "twice: " << name;
        if (name.rfind("shortcut:", 0) == 0)
            continue;
        // Every name listed is accepted by button set and gives the code listed with it.
        ASSERT_EQ(ctl({"profile", "new", "P", "-o", path("l.pro")}).exitCode, 0);
        // Button 5 is used because button 1 then keeps its left click, so no function is refused
        // for taking the last one away. The new profile for each name keeps one round from
        // affecting the next.
        ASSERT_EQ(ctl({"button", "set", path("l.pro"), "5", name}).exitCode, 0) << name;
        EXPECT_EQ(std::to_string(buttonSlot(*readProfileFile(test::diskFiles(), path("l.pro")), 5).functionCode), line.substr(line.find(' ') + 1))
            << name;
    }
    EXPECT_TRUE(names.count("left-click") && names.count("dpi-up") && names.count("volume-up") && names.count("off"));
    std::size_t menuItems = 0;
    for (const ButtonFunction& f : buttonFunctionTable())
        menuItems += !f.menuItem.empty();
    // The macro item is not listed, which takes one off; the shortcut item is counted through its
    // `shortcut:` line, which went into `names` before the loop skipped it.
    EXPECT_EQ(names.size(), menuItems - 1) << "every menu item but the macro, the shortcut by its form";
}

TEST_F(CtlFixture, ProfileShowNamesShortcutKeysAsTheKeyboardLayoutOfTheSessionDoes)
{
    ASSERT_EQ(ctl({"profile", "new", "P", "-o", path("k.pro")}).exitCode, 0);
    // The key at the place of a US keyboard's Q, with Ctrl.
    ASSERT_EQ(ctl({"button", "set", path("k.pro"), "3", "shortcut:ctrl+q"}).exitCode, 0);
    // Goes through `env` so that the changed variables reach only this child and not the test
    // process or later commands.
    const auto shownWith = [&](const char* layout) {
        // No X server: the layout comes from the environment's names.
        return runProgram("/usr/bin/env", {"-u", "DISPLAY", std::string("XKB_DEFAULT_LAYOUT=") + layout, KESTROVA_CTL_PATH,
                                           "profile", "show", path("k.pro")})
            .out;
    };
    // One file gives two names: it stores the key's place, and the layout decides the letter. The
    // place of Q on a US keyboard carries A on a French one. The comma in the text makes sure that
    // the name ends there.
    EXPECT_NE(shownWith("us").find("button: 3, code: 16, function: Ctrl+Q,"), std::string::npos) << shownWith("us");
    EXPECT_NE(shownWith("fr").find("button: 3, code: 16, function: Ctrl+A,"), std::string::npos) << shownWith("fr");
}

} // namespace
} // namespace kestrova
