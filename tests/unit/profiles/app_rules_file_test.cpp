/*
 * Checks how application rules are saved and loaded, comparing both the parsed rules and the files
 * left on disk. The fixture gives each test a fresh folder and one AppRulesFile bound to a path
 * inside it; tests either save through that object or plant raw text with write(), then call
 * load(). Damaged text must leave two files: the original bytes under a new name, and at the usual
 * path a readable file with the rules that could be recovered.
 */
#include "profiles/app_rules_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/disk_store_files.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;

// The tab in the default's name is also the field separator, so this set survives a round trip
// only if fields are escaped. The backslash, the empty fields and the broken flag test the same
// encoding.
AppRules sampleRules()
{
    AppRules rules;
    EXPECT_EQ(rules.add({{"org.gnome.Terminal", "", ""}, u"Work", false}), "");
    EXPECT_EQ(rules.add({{"", "game.x86_64", "Level *\\"}, u"Jeu \u00e9t\u00e9", false}), "");
    EXPECT_EQ(rules.add({{"xclock", "", ""}, u"Gone", true}), "");
    rules.setDefault({u"Tab\tname", false});
    return rules;
}

class AppRulesFileTest : public ::testing::Test {
protected:
    void write(const std::string& text)
    {
        // A fresh folder has no ms_5 inside, and an ofstream does not create folders.
        fs::create_directories(path().parent_path());
        std::ofstream(path(), std::ios::binary) << text;
    }
    fs::path path() const { return file.path(); }
    // Must stay declared before file, whose initializer reads dir.path().
    test::TempDir dir;
    AppRulesFile file{test::diskFiles(), AppRulesFile::filePathIn(test::diskFiles(), dir.path())};
};

TEST_F(AppRulesFileTest, RoundTripsEveryField)
{
    const AppRules rules = sampleRules();
    std::string error;
    ASSERT_TRUE(file.save(rules, &error)) << error;
    const AppRulesLoad loaded = file.load();
    EXPECT_TRUE(loaded.fromFile);
    EXPECT_EQ(loaded.error, "");
    EXPECT_EQ(loaded.rules, rules);

    EXPECT_EQ(path(), dir / "ms_5" / "app_rules.txt");
}

TEST_F(AppRulesFileTest, NoFileIsNoRulesAndWritesNothing)
{
    const AppRulesLoad loaded = file.load();
    EXPECT_FALSE(loaded.fromFile);
    EXPECT_EQ(loaded.error, "");
    EXPECT_EQ(loaded.rules, AppRules{});
    EXPECT_FALSE(fs::exists(path()));
}

TEST_F(AppRulesFileTest, LinesAndFieldsOfANewerFileAreSkipped)
{
    // The count on the end line covers rule lines only, so 1 is right here although four lines
    // precede it. Extra fields are dropped without counting as a skipped line; only the schedule
    // line counts.
    write("kestrova-app-rules 1\ndefault\tkeep\tlater\nschedule\tweekdays\n"
          "rule\tfirefox\t\t\tWeb\tok\textra\nend\t1\n");
    const AppRulesLoad loaded = file.load();
    EXPECT_TRUE(loaded.fromFile);
    EXPECT_EQ(loaded.skippedLines, 1u);
    ASSERT_EQ(loaded.rules.rules().size(), 1u);
    EXPECT_EQ(loaded.rules.rules()[0].profile, u"Web");
}

TEST_F(AppRulesFileTest, ABrokenFileIsMovedAsideAndWhatWasReadIsKept)
{
    const std::string good = appRulesText(sampleRules());
    std::string tooMany = "kestrova-app-rules 1\n";
    for (int i = 0; i < 10'000; ++i)
        tooMany += "rule\tapp" + std::to_string(i) + "\t\t\tP\tok\n";
    // The count agrees with the lines written, so the number of rules is the only thing wrong with
    // this text.
    tooMany += "end\t10000\n";
    struct Case {
        const char* what;
        std::string text;
        // Rules read before the first bad line; a wrong count at the end does not discard them.
        std::size_t rulesKept;
    };
    const Case cases[] = {
        {"truncated inside a line", good.substr(0, good.size() - 4), 3},
        {"truncated before the end line", good.substr(0, good.find("end\t")), 3},
        {"a count that disagrees", "kestrova-app-rules 1\nrule\ta\t\t\tP\tok\nend\t2\n", 1},
        {"a short rule", "kestrova-app-rules 1\nrule\ta\t\t\tP\tok\nrule\tb\tP\nend\t2\n", 1},
        {"a rule with a control character", "kestrova-app-rules 1\nrule\ta\x01\t\t\tP\tok\nend\t1\n", 0},
        {"no header", "rule\ta\t\t\tP\tok\nend\t1\n", 0},
        {"binary", std::string("\0\xff\xfe", 3), 0},
        {"10,000 rules", tooMany, kMaxAppRules},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the .bad file of the previous case would still be there and this one would
        // be moved to another name.
        fs::remove_all(dir / "ms_5");
        write(c.text);
        const AppRulesLoad loaded = file.load();
        EXPECT_FALSE(loaded.fromFile);
        EXPECT_NE(loaded.error, "");
        EXPECT_EQ(loaded.rules.rules().size(), c.rulesKept);
        // The file as it was, aside; what was read stands in its place.
        ASSERT_EQ(loaded.movedAside, fs::path(path()) += ".bad");
        EXPECT_EQ(test::readFile(loaded.movedAside), c.text);
        EXPECT_EQ(parseAppRules(test::readFile(path())).rules, loaded.rules);
    }
}

TEST_F(AppRulesFileTest, ASecondBrokenFileDoesNotReplaceTheFirstOneAside)
{
    write("garbage one\n");
    EXPECT_EQ(file.load().movedAside.filename(), "app_rules.txt.bad");
    write("garbage two\n");
    EXPECT_EQ(file.load().movedAside.filename(), "app_rules.txt.bad-2");
    EXPECT_EQ(test::readFile(dir / "ms_5" / "app_rules.txt.bad"), "garbage one\n");
}

TEST_F(AppRulesFileTest, AFailedSaveKeepsTheOldFile)
{
    ASSERT_TRUE(file.save(sampleRules()));
    const std::string before = test::readFile(path());
    test::FailingWrites failing("disk full");
    failing.failing = true;
    std::string error;
    // A second object on the same path, over a store told to fail, so the file saved above can be
    // compared afterwards.
    EXPECT_FALSE(AppRulesFile(failing, path()).save(AppRules{}, &error));
    EXPECT_NE(error.find("disk full"), std::string::npos);
    EXPECT_EQ(test::readFile(path()), before);
}

} // namespace
} // namespace kestrova
