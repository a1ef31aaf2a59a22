/*
 * Runs kestrova-ctl as a child process on a macro store the test has filled through `MacroList`,
 * then checks exit codes, output and what lies on disk. The two processes share only files and the
 * environment, so a list must be saved before a command runs and read afresh after it. One test
 * takes a macro out to a file and back in under new names; the other holds that a refused command
 * leaves the store as it was.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "macros/macro_file.h"
#include "macros/macro_list.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/disk_store_files.h"

namespace kestrova {
namespace {

// kestrova-ctl on the program's macros, in a Data folder of the test's own.
struct CtlMacroStore : ::testing::Test {
    test::TempDir data;
    test::TempDir files;
    // Built from `data`, so it must stay declared after it.
    MacroList store{test::diskFiles(), MacroList::filePathIn(test::diskFiles(), data.path())};

    // The child inherits this variable, which leads it to the same store as `store`.
    CtlMacroStore() { ::setenv("KESTROVA_DATA_DIR", data.path().c_str(), 1); }

    test::ProgramResult ctl(const std::vector<std::string>& args) const
    {
        return test::runProgram(KESTROVA_CTL_PATH, args);
    }
    std::string file(const char* name) const { return (files / name).string(); }
    std::vector<MacroRecord> stored() const
    {
        // `store` still holds the list as this process last knew it; only a new `MacroList` sees
        // what the child wrote.
        MacroList reread(test::diskFiles(), store.filePath());
        EXPECT_TRUE(reread.loadMacroList());
        return reread.macros();
    }
};

MacroRecord jump()
{
    MacroRecord m;
    setMacroName(m, u"Jump");
    m.actions[0] = {0, 0x2C, ACTION_PRESS, 0, 200, 0, 0, 0};
    m.actions[1] = {0, 0x2C, ACTION_RELEASE, 0, 1, 0, 0, 0};
    m.actionCount = 2;
    return m;
}

TEST_F(CtlMacroStore, ExportImportAndListRoundTrip)
{
    store.append(jump());
    ASSERT_TRUE(store.saveMacroList());

    // The macro is stored as `Jump`, so finding it as `JUMP` shows that case is ignored.
    const auto exported = ctl({"macro", "export", "JUMP", "-o", file("jump.macro")});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_EQ(readMacroFile(test::diskFiles(), file("jump.macro")), jump());

    // `Jump` is taken at the first import, which gives Jump_1; the second finds both taken and
    // gives Jump_2.
    for (const char* expected : {"imported as Jump_1\n", "imported as Jump_2\n"}) {
        const auto imported = ctl({"macro", "import", file("jump.macro")});
        ASSERT_EQ(imported.exitCode, 0) << imported.err;
        EXPECT_EQ(imported.out, expected);
    }
    const std::vector<MacroRecord> after = stored();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(macroName(after[2]), u"Jump_2");
    EXPECT_EQ(after[2].actions, jump().actions);

    const auto list = ctl({"macro", "list"});
    ASSERT_EQ(list.exitCode, 0) << list.err;
    EXPECT_EQ(list.out, "Jump (2 actions, size 3)\nJump_1 (2 actions, size 3)\nJump_2 (2 actions, size 3)\n");
    const auto json = ctl({"macro", "list", "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    EXPECT_NE(json.out.find("\"name\": \"Jump_2\""), std::string::npos) << json.out;
}

TEST_F(CtlMacroStore, RefusalsChangeNothing)
{
    store.append(jump());
    ASSERT_TRUE(store.saveMacroList());
    std::ofstream(file("short.macro"), std::ios::binary) << std::string(3000, '\1');

    struct Case {
        std::vector<std::string> args;
        int exitCode;
    };
    // Exit code 4 is a macro file that cannot be read, 3 a macro the store lacks, 1 a target that
    // cannot be written, 2 a wrong command line.
    const Case cases[] = {
        {{"macro", "import", file("short.macro")}, 4},
        {{"macro", "import", file("missing.macro")}, 4},
        {{"macro", "export", "Nothing", "-o", file("x.macro")}, 3},
        {{"macro", "export", "Jump", "-o", (files / "no folder" / "x.macro").string()}, 1},
        {{"macro", "export", "Jump"}, 2},
        {{"macro", "import"}, 2},
        {{"macro", "list", "extra"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1] + " " + (c.args.size() > 2 ? c.args[2] : std::string()));
        const auto r = ctl(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_FALSE(r.err.empty());
    }
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(stored()[0], jump());
    EXPECT_FALSE(std::filesystem::exists(file("x.macro")));
}

} // namespace
} // namespace kestrova
