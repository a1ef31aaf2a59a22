/*
 * Checks how a focused window is matched against rules, how an ordered rule list picks a profile,
 * and how window text is cleaned. The matching tests call matches() on a single AppMatch, while
 * the list tests go through AppRules, whose add() returns an empty string on success and a message
 * on refusal. In profileFor() the first unbroken match wins, then an unbroken default, and
 * otherwise the result is nullopt.
 */
#include "profiles/app_rules.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

FocusedWindow window(std::string appId, std::string instance = {}, std::string executable = {}, std::string title = {})
{
    return {std::move(appId), std::move(instance), std::move(executable), std::move(title)};
}

TEST(AppRulesMatch, IdsAreComparedTheWayX11AndWaylandNameOneProgram)
{
    struct Case {
        const char* rule;
        FocusedWindow seen;
        bool matches;
    };
    // Letter case, "_" against "-" and a .desktop ending make no difference. A short id may equal
    // the last part of a dotted one, as konsole does with org.kde.konsole, but a mere prefix such
    // as fire does not match firefox.
    const Case cases[] = {
        {"Firefox", window("firefox"), true},
        {"firefox", window("Navigator", "firefox"), true}, // the X11 instance
        {"gnome-terminal", window("Gnome-terminal", "gnome-terminal-server"), true},
        {"gnome-terminal", window("org.gnome.Terminal"), true},
        {"org.gnome.Terminal", window("gnome-terminal-server"), true},
        {"org.gnome.Terminal.desktop", window("org.gnome.Terminal"), true},
        {"konsole", window("org.kde.konsole"), true},
        {"org.kde.konsole", window("konsole"), true},
        {"steam_app_570", window("steam-app-570"), true},
        // Two reverse-DNS ids that only end alike are two programs.
        {"org.kde.terminal", window("org.gnome.Terminal"), false},
        {"firefox", window("firefox-esr-nightly"), false},
        {"fire", window("firefox"), false},
        {"xclock", window(""), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(matches(AppMatch{c.rule, "", ""}, c.seen), c.matches) << c.rule << " against " << c.seen.appId;
    }
}

TEST(AppRulesMatch, ProgramAndTitleNarrowTheMatch)
{
    const FocusedWindow game = window("steam_app_1", "", "/opt/game/Game.x86_64", "Game - Level 3");
    // The program is compared with the file name at the end of the path, ignoring case.
    EXPECT_TRUE(matches({"", "game.x86_64", ""}, game));
    EXPECT_FALSE(matches({"", "other", ""}, game));
    EXPECT_TRUE(matches({"steam-app-1", "", "game*level ?"}, game));
    EXPECT_FALSE(matches({"steam-app-1", "", "game*level ??"}, game));
    EXPECT_TRUE(matches({"", "", "*"}, window("a", "", "", "")));
    // A pattern of many stars against a long title still answers at once.
    EXPECT_FALSE(matches({"", "", std::string(500, '*') + "x"}, window("a", "", "", std::string(1024, 'a'))));
}

TEST(AppRulesMatch, HostileWindowTextIsCleanedAndCut)
{
    FocusedWindow w = window("app\x01\x1b[31m", "", "", std::string(10'000, 'x') + "\n");
    w.title.replace(1022, 3, "\xe2\x82\xac"); // a euro sign across the limit is not split
    const FocusedWindow c = cleanedWindow(w);
    // Only the control bytes 0x01 and 0x1b go; the printable "[31m" after them stays.
    EXPECT_EQ(c.appId, "app[31m");
    // The euro sign fills bytes 1022 to 1024. The limit falls inside it, so all three bytes go and
    // 1022 remain.
    EXPECT_EQ(c.title.size(), 1022u);
    EXPECT_EQ(c.title, std::string(1022, 'x'));
}

TEST(AppRules, RefusesRulesItCannotKeep)
{
    AppRules rules;
    // Refused in turn: no match field at all, a tab in the id, an id of 256 characters, and an
    // empty profile name. None of them takes up a place, as the loop below still fits kMaxAppRules
    // rules.
    EXPECT_NE(rules.add({{"", "", ""}, u"P", false}), "");
    EXPECT_NE(rules.add({{"a\tb", "", ""}, u"P", false}), "");
    EXPECT_NE(rules.add({{std::string(256, 'a'), "", ""}, u"P", false}), "");
    EXPECT_NE(rules.add({{"a", "", ""}, u"", false}), "");
    for (std::size_t i = 0; i < kMaxAppRules; ++i)
        ASSERT_EQ(rules.add({{"app" + std::to_string(i), "", ""}, u"P", false}), "");
    EXPECT_NE(rules.add({{"one-more", "", ""}, u"P", false}), "");
    EXPECT_EQ(rules.rules().size(), kMaxAppRules);
}

class AppRulesOrder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The narrower editor rule has to come first, or the plain one would take its windows.
        ASSERT_EQ(rules.add({{"editor", "", "*secret*"}, u"Quiet", false}), "");
        ASSERT_EQ(rules.add({{"editor", "", ""}, u"Work", false}), "");
        ASSERT_EQ(rules.add({{"game", "", ""}, u"Game", false}), "");
    }
    AppRules rules;
};

TEST_F(AppRulesOrder, TheFirstMatchWinsAndTheDefaultTakesTheRest)
{
    EXPECT_EQ(rules.profileFor(window("editor", "", "", "my secret notes")), u"Quiet");
    EXPECT_EQ(rules.profileFor(window("editor", "", "", "notes")), u"Work");
    EXPECT_EQ(rules.profileFor(window("desktop")), std::nullopt); // keep
    rules.setDefault({u"Work", false});
    EXPECT_EQ(rules.profileFor(window("desktop")), u"Work");

    // The order becomes Work, Game, Quiet, so the plain editor rule now hides the one for secret
    // titles. Index 3 is past the last of three rules and is refused.
    ASSERT_TRUE(rules.move(0, 2));
    EXPECT_EQ(rules.profileFor(window("editor", "", "", "my secret notes")), u"Work");
    EXPECT_FALSE(rules.move(0, 3));
    ASSERT_TRUE(rules.remove(0));
    EXPECT_EQ(rules.profileFor(window("editor", "", "", "notes")), u"Work"); // the default now
    EXPECT_EQ(rules.profileFor(window("editor", "", "", "secret")), u"Quiet");
    EXPECT_FALSE(rules.remove(5));
}

TEST_F(AppRulesOrder, RulesFollowARenameAndBreakOnADelete)
{
    rules.setDefault({u"Work", false});
    EXPECT_TRUE(rules.profileRenamed(u"Work", u"Office"));
    EXPECT_EQ(rules.rules()[1].profile, u"Office");
    EXPECT_EQ(rules.defaultProfile().profile, u"Office");
    // The result says whether anything changed, so an unknown name gives false.
    EXPECT_FALSE(rules.profileRenamed(u"Nothing", u"Else"));

    EXPECT_TRUE(rules.profileDeleted(u"Office"));
    // The rule is marked and not removed, so the indexes of the others stay the same.
    EXPECT_TRUE(rules.rules()[1].broken);
    EXPECT_TRUE(rules.defaultProfile().broken);
    // A broken rule matches nothing: the next one, or the default (now keep), decides.
    EXPECT_EQ(rules.profileFor(window("editor", "", "", "notes")), std::nullopt);
    EXPECT_FALSE(rules.profileDeleted(u"Office"));

    // A profile that went while the rules did not look.
    EXPECT_TRUE(rules.checkProfiles({u"Quiet"}));
    EXPECT_TRUE(rules.rules()[2].broken);
    EXPECT_FALSE(rules.rules()[0].broken);
    // Game is already marked broken by the call above, so nothing changes this time.
    EXPECT_FALSE(rules.checkProfiles({u"Quiet"}));
}

} // namespace
} // namespace kestrova
