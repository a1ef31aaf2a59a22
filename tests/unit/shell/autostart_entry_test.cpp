/*
 * Checks the desktop entry that starts the program at login, from the choice of its path to its
 * removal. The path comes from the XDG or home folder, the program path is quoted into the Exec
 * value, and the resulting text is parsed as an INI document and split back into arguments.
 * Recognition is tested on whole entry texts, both generated and written by hand. The last two
 * tests run add, isOurs and remove against real files in a temporary folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/autostart_entry.h"
#include "shell/ini_document.h"
#include "shell_test_files.h"
#include "support/temp_dir.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using test::readText;
using test::writeText;

TEST(AutostartEntryPath, FollowsXdgConfigHomeElseTheHomeFolder)
{
    // An absolute configuration folder wins, and the home folder then plays no part.
    EXPECT_EQ(autostartEntryPath("/cfg", "/home/u"), fs::path("/cfg/autostart/org.kestrova.Kestrova.desktop"));
    EXPECT_EQ(autostartEntryPath(std::nullopt, "/home/u"), fs::path("/home/u/.config/autostart/org.kestrova.Kestrova.desktop"));
    EXPECT_EQ(autostartEntryPath("relative", "/home/u"), fs::path("/home/u/.config/autostart/org.kestrova.Kestrova.desktop"))
        << "a relative XDG_CONFIG_HOME is invalid";
    // An empty setting counts as unset, so the path falls back to .config under the home folder.
    EXPECT_EQ(autostartEntryPath("", "/home/u"), fs::path("/home/u/.config/autostart/org.kestrova.Kestrova.desktop"));
    // With neither folder known there is no path at all, which is the state the entry called
    // nowhere is built in further down.
    EXPECT_EQ(autostartEntryPath(std::nullopt, std::nullopt), std::nullopt);
}

TEST(ExecQuoting, QuotesWhatTheExecSyntaxReservesAndSplitsItBack)
{
    struct Case {
        std::string argument;
        std::string quoted;
    };
    const Case cases[] = {
        {"/usr/bin/kestrova", "/usr/bin/kestrova"},
        {"/opt/My Mouse/kestrova", "\"/opt/My Mouse/kestrova\""},
        {"/opt/a\"b/k", "\"/opt/a\\\"b/k\""},
        {"/opt/$HOME/k", "\"/opt/\\$HOME/k\""},
        {"/opt/a\\b/k", "\"/opt/a\\\\b/k\""},
        {"/opt/a`b/k", "\"/opt/a\\`b/k\""},
        {"/opt/it's/k", "\"/opt/it's/k\""},
        {"/opt/100%/k", "/opt/100%%/k"},
        {"/opt/50% off/k", "\"/opt/50%% off/k\""},
        {"", "\"\""},
    };
    for (const Case& c : cases) {
        // quoteExecArgument adds the quoting layer alone: a backslash becomes two, and so does a
        // percent sign. splitExecValue undoes the string escapes as well, so the entry text has to
        // carry both layers for the round trip to give the argument back.
        EXPECT_EQ(quoteExecArgument(c.argument), c.quoted) << c.argument;
        // Read back as the file holds it: with the string escapes of the value applied.
        const IniDocument doc = IniDocument::parse(autostartEntryText(c.argument));
        const auto split = splitExecValue(*doc.value("Desktop Entry", "Exec"));
        // Splitting gives no value for a broken line, so this has to hold before the result is
        // dereferenced below.
        ASSERT_TRUE(split) << c.argument;
        EXPECT_EQ(*split, (std::vector<std::string>{c.argument, "-auto"})) << c.argument;
    }
}

TEST(ExecQuoting, UndoesStringEscapesBeforeTheQuoting)
{
    using Args = std::vector<std::string>;
    // The value holds four backslashes. The string escapes halve them to two, and the quoting then
    // halves these to one.
    EXPECT_EQ(splitExecValue("\"/a\\\\\\\\b\" -auto"), (Args{"/a\\b", "-auto"})) << "four backslashes are one";
    EXPECT_EQ(splitExecValue("\"/a\\\\$b\""), (Args{"/a$b"}));
    // The escaped blank turns into a real one before the split, so it separates two arguments
    // instead of joining them. The double blank before -auto adds no empty argument.
    EXPECT_EQ(splitExecValue("/a\\sb  -auto"), (Args{"/a", "b", "-auto"})) << "\\s is a blank";
    EXPECT_EQ(splitExecValue("  kestrova\t-auto  "), (Args{"kestrova", "-auto"}));
    // A doubled percent sign becomes one, while a field code such as %f is passed through
    // untouched.
    EXPECT_EQ(splitExecValue("x%%y %f"), (Args{"x%y", "%f"}));
    // An empty value is a valid list of no arguments, unlike the unclosed quote below, which gives
    // no list at all.
    EXPECT_EQ(splitExecValue(""), Args{});
    EXPECT_EQ(splitExecValue("\"/never closed -auto"), std::nullopt);
}

TEST(AutostartRecognition, OnlyThisProgramWithDashAutoIgnoringCase)
{
    const fs::path program = "/opt/Kestrova Mouse/kestrova";
    struct Case {
        std::string entry;
        bool ours;
    };
    // A match needs two arguments after splitting, the program path and -auto. The entry with \s
    // fails because its path breaks in two at the blank, and the one with --x because it has a
    // third argument. Hidden=true rules out an entry that would otherwise match.
    const Case cases[] = {
        {autostartEntryText(program), true},
        {"[Desktop Entry]\nExec=\"/OPT/kestrova mouse/KESTROVA\" -AUTO\n", true},
        {"[Desktop Entry]\nExec=\"/opt/Kestrova Mouse/kestrova\"   -auto\n", true},
        {"[Desktop Entry]\nExec=/opt/Kestrova\\sMouse/kestrova -auto\n", false},
        {"[Desktop Entry]\nExec=\"/opt/Kestrova Mouse/kestrova\"\n", false},
        {"[Desktop Entry]\nExec=\"/opt/Kestrova Mouse/kestrova\" -auto --x\n", false},
        {"[Desktop Entry]\nExec=\"/opt/Other/kestrova\" -auto\n", false},
        {"[Desktop Entry]\nExec=\"/opt/Kestrova Mouse/kestrova -auto\n", false},
        {"[Desktop Entry]\nExec=\"/opt/Kestrova Mouse/kestrova\" -auto\nHidden=true\n", false},
        {"[Desktop Entry]\nExec=\"/opt/Kestrova Mouse/kestrova\" -auto\nHidden=false\n", true},
        {"[Other]\nExec=\"/opt/Kestrova Mouse/kestrova\" -auto\n", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isOwnAutostartEntry(c.entry, program), c.ours) << c.entry;
}

TEST(AutostartRecognition, TheEntryTextIsAnAutostartApplication)
{
    const IniDocument doc = IniDocument::parse(autostartEntryText("/opt/k m/kestrova"));
    EXPECT_EQ(doc.value("Desktop Entry", "Type"), "Application");
    EXPECT_EQ(doc.value("Desktop Entry", "Name"), "Kestrova gaming mouse");
    // The parsed value still has its quotes, as removing them is left to splitExecValue.
    EXPECT_EQ(doc.value("Desktop Entry", "Exec"), "\"/opt/k m/kestrova\" -auto");
}

TEST(AutostartEntry, AddWritesTheEntryAndRemoveTakesItAway)
{
    test::TempDir dir;
    // Neither folder above the file exists yet, so add has to create both.
    const fs::path path = dir / "config" / "autostart" / "org.kestrova.Kestrova.desktop";
    const AutostartEntry entry(path, "/opt/Mouse Tool/kestrova");
    EXPECT_FALSE(entry.isOurs());

    std::string error;
    ASSERT_TRUE(entry.add(&error)) << error;
    EXPECT_EQ(readText(path), autostartEntryText("/opt/Mouse Tool/kestrova"));
    EXPECT_TRUE(entry.isOurs());
    // The file is there and well formed but names another program, so ownership depends on the
    // program path and not on the file's presence.
    EXPECT_FALSE(AutostartEntry(path, "/opt/other/kestrova").isOurs());

    ASSERT_TRUE(entry.remove(&error)) << error;
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(entry.remove(&error)) << "nothing to remove is not a failure";
}

TEST(AutostartEntry, ReportsWhatCannotBeDone)
{
    test::TempDir dir;
    std::string error;
    const AutostartEntry nowhere(std::nullopt, "/usr/bin/kestrova");
    EXPECT_FALSE(nowhere.add(&error));
    EXPECT_FALSE(error.empty());
    // Having no path makes remove fail, whereas a missing file at a known path counts as success.
    EXPECT_FALSE(nowhere.remove());
    EXPECT_FALSE(nowhere.isOurs());

    // A file where the autostart folder should be.
    writeText(dir / "config", "not a folder");
    const AutostartEntry blocked(dir / "config" / "autostart" / "org.kestrova.Kestrova.desktop", "/usr/bin/kestrova");
    // The message from the first failure is still in the string and would let the check below pass
    // without a new one.
    error.clear();
    EXPECT_FALSE(blocked.add(&error));
    EXPECT_FALSE(error.empty());

    // A non-empty folder in the entry's place cannot be removed.
    writeText(dir / "autostart" / "org.kestrova.Kestrova.desktop" / "x", "");
    const AutostartEntry folder(dir / "autostart" / "org.kestrova.Kestrova.desktop", "/usr/bin/kestrova");
    EXPECT_FALSE(folder.remove(&error));
    EXPECT_FALSE(folder.isOurs());
}

} // namespace
} // namespace kestrova
