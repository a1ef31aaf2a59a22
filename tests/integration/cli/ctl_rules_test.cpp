// kestrova-ctl rules and profile select on the stores of a Data folder of the test's own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/store_lock.h"
#include "profiles/app_rules_file.h"
#include "profiles/profile_defaults.h"
#include "profiles/profile_store.h"
#include "protocol/byte_io.h"
#include "support/disk_store_files.h"
#include "support/file_text.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace kestrova {
namespace {

using namespace std::chrono_literals;

// Gives the same text for every key. It differs from both `Work` and `Game`, so a name taken from
// here instead of the store would fail the checks on `selected()`.
class NoTexts final : public TextLookup {
public:
    std::u16string text(std::string_view) override { return u"Profile"; }
};

// The two paths are built from `data` and must stay declared after it. Each test starts with a
// saved store of two profiles, `Work` selected, and no rules file until a command writes one.
struct CtlRules : ::testing::Test {
    test::TempDir data;
    std::filesystem::path rulesFile = AppRulesFile::filePathIn(test::diskFiles(), data.path());
    std::filesystem::path storeFile = ProfileStore::filePathIn(test::diskFiles(), data.path());

    CtlRules()
    {
        ::setenv("KESTROVA_DATA_DIR", data.path().c_str(), 1);
        // The store has to be saved before the first command, because the child process sees only
        // what is on disk.
        ProfileStore store(test::diskFiles(), storeFile);
        for (const char16_t* name : {u"Work", u"Game"})
            store.appendProfile(defaultProfile(name));
        EXPECT_TRUE(store.save());
    }
    test::ProgramResult ctl(const std::vector<std::string>& args) const { return test::runProgram(KESTROVA_CTL_PATH, args); }
    AppRules stored() const { return AppRulesFile(test::diskFiles(), rulesFile).load().rules; }
    std::u16string selected() const
    {
        // A new store object each time: one kept from before the command would still show the old
        // choice.
        ProfileStore store(test::diskFiles(), storeFile);
        NoTexts texts;
        store.load(texts);
        return wideText(store.selectedRecord().profileName);
    }
};

TEST_F(CtlRules, AddListAndRemoveRules)
{
    EXPECT_EQ(ctl({"rules", "add", "org.gnome.Terminal", "work"}).exitCode, 0);
    EXPECT_EQ(ctl({"rules", "add", "steam_app_570", "Game"}).exitCode, 0);
    const test::ProgramResult list = ctl({"rules", "list"});
    EXPECT_EQ(list.exitCode, 0);
    // The rule was added with `work` but is listed with the stored spelling `Work`, so profile
    // names match whatever their case.
    EXPECT_EQ(list.out, "1\torg.gnome.Terminal\t-> Work\n2\tsteam_app_570\t-> Game\ndefault\t-> keep the current profile\n");
    EXPECT_EQ(ctl({"rules", "remove", "1"}).exitCode, 0);
    // Rules are numbered from 1. Removing the first moves the Game rule up to index 0.
    ASSERT_EQ(stored().rules().size(), 1u);
    EXPECT_EQ(stored().rules()[0].profile, u"Game");
}

TEST_F(CtlRules, RefusalsChangeNothing)
{
    // One rule is needed first: it makes 2 the first number past the end and 0 the one below the
    // start, and gives the byte comparison a file to compare.
    ASSERT_EQ(ctl({"rules", "add", "firefox", "Work"}).exitCode, 0);
    const std::string before = test::readFile(rulesFile);
    struct Case {
        std::vector<std::string> args;
        int exitCode;
    };
    // A profile that does not exist gives 1; an app id with a control character or too many
    // letters, a bad rule number and an unknown command give 2.
    const Case cases[] = {
        {{"rules", "add", "firefox", "Nowhere"}, 1},
        {{"rules", "add", "fire\x1b[2Jfox", "Work"}, 2},
        {{"rules", "add", std::string(300, 'a'), "Work"}, 2},
        {{"rules", "remove", "2"}, 2},
        {{"rules", "remove", "0"}, 2},
        {{"rules", "remove", "1x"}, 2},
        {{"rules", "drop"}, 2},
        {{"profile", "select", "Nowhere"}, 1},
    };
    for (const Case& c : cases) {
        const test::ProgramResult r = ctl(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args[1] << " " << r.err;
        EXPECT_NE(r.err, "");
    }
    // Compares bytes and not loaded rules, so even a rewrite that means the same would fail.
    EXPECT_EQ(test::readFile(rulesFile), before);
    EXPECT_EQ(selected(), u"Work");
}

TEST_F(CtlRules, ProfileSelectKeepsTheChoiceForTheProgram)
{
    const test::ProgramResult r = ctl({"profile", "select", "game"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(selected(), u"Game");
}

TEST_F(CtlRules, WhileTheProgramRunsChangesAreRefused)
{
    SteadyClock clock;
    StoreLock program(storeFile.parent_path());
    // The test process plays the running program. The zero wait makes a lock that is already taken
    // fail at once, and `program` must live until the end of the test to keep the commands out.
    ASSERT_EQ(program.take(StoreLock::Holder::Program, clock, 0ms), StoreLock::Result::Taken);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"rules", "add", "firefox", "Work"}, {"rules", "remove", "1"}, {"profile", "select", "Game"}}) {
        // No rule exists here, yet `remove 1` has to give 16 like the others: the lock is reported
        // ahead of the missing rule.
        const test::ProgramResult r = ctl(args);
        EXPECT_EQ(r.exitCode, 16) << args[1];
        EXPECT_NE(r.err.find("the program is running"), std::string::npos) << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(rulesFile));
    EXPECT_EQ(ctl({"rules", "list"}).exitCode, 0) << "reading needs no lock";
}

TEST_F(CtlRules, ABrokenRulesFileIsReportedAndKeptAside)
{
    // The stream closes with this statement, so the command finds the full text.
    std::ofstream(rulesFile) << "kestrova-app-rules 1\nrule\tfirefox\t\t\tWork\tok\n"; // no end line
    const test::ProgramResult r = ctl({"rules", "list"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.err.find("app_rules.txt.bad"), std::string::npos) << r.err;
    // The rule that could be read is still listed and the exit code stays 0; the damage shows only
    // in the error output and the copy set aside.
    EXPECT_EQ(r.out, "1\tfirefox\t-> Work\ndefault\t-> keep the current profile\n");
    // `+=` adds the ending to a temporary copy of the path, giving app_rules.txt.bad beside the
    // original name; `/` would look for a file inside it.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(rulesFile) += ".bad"));
}

} // namespace
} // namespace kestrova
