// The "Switch profiles by application" window over the program's switching: a rule typed in is
// added, listed and saved; moved and removed; the default chosen; a refused rule says why; the
// window says plainly when no source can report the window in front.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "gui/support/work_and_game_switching.h"
#include "profiles/app_rules_file.h"
#include "shell/app_rules_window.h"
#include "shell/app_switching.h"
#include "shell_test_support.h"
#include "support/disk_store_files.h"
#include "support/temp_dir.h"

namespace kestrova::test {
namespace {

// Gives null when no child has both this name and this type. The callers use the result at once,
// so a control renamed in the skin has to be renamed here too.
template <class W>
W* child(ui::WindowImplBase& window, const char* name)
{
    return window.widget()->findChild<W*>(QLatin1String(name));
}

class AppRulesWindowTest : public ::testing::Test {
protected:
    // The switching is started before the window is created, so the window opens on rules that are
    // already loaded.
    void SetUp() override
    {
        ASSERT_TRUE(resources.loadLanguage(QStringLiteral("lan/EN.xml")).ok());
        switching.start();
        ASSERT_TRUE(window.create(nullptr, ui::WindowStyle::Dialog).ok());
        window.show();
    }
    // Flushes first, so that a write still waiting reaches the disk, then reads the file through a
    // new AppRulesFile. The checks therefore see what was stored and not what the window or the
    // switching holds in memory.
    AppRules saved()
    {
        switching.flush();
        return AppRulesFile(diskFiles(), AppRulesFile::filePathIn(diskFiles(), dir.path())).load().rules;
    }
    // Goes through the controls as a user would. The profile is an index into the combo box: 0 is
    // Work, 1 is Game.
    void addRule(const char* app, int profile)
    {
        child<QLineEdit>(window, "app_rules_app")->setText(QString::fromLatin1(app));
        child<QComboBox>(window, "app_rules_profile")->setCurrentIndex(profile);
        child<QPushButton>(window, "app_rules_add")->click();
    }
    QStringList rows()
    {
        QStringList texts;
        const auto* list = child<QListWidget>(window, "app_rules_list");
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }

    // The order of these members matters: the switching needs the folder's path, and the window
    // refers to the resources and the switching. They are destroyed in reverse, so the window goes
    // first and the folder last.
    TempDir dir;
    ui::ResourceManager resources{skinFolder()};
    // No X11 or Wayland session: no source can report the window in front.
    AppSwitching switching{workAndGameSwitching(dir.path())};
    CAppRulesWnd window{resources, switching};
};

// Follows two rules through the window and reads the file again after nearly every step, so a
// change that is only shown but not stored fails.
TEST_F(AppRulesWindowTest, RulesAreAddedMovedRemovedAndSavedAtOnce)
{
    EXPECT_EQ(child<QLabel>(window, "app_rules_source")->text(),
              QStringLiteral("nothing yet: add a rule or choose a profile for every other window to start."));
    addRule("org.gnome.Terminal", 0);
    addRule("steam_app_570", 1);
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("org.gnome.Terminal  →  Work"), QStringLiteral("steam_app_570  →  Game")}));
    ASSERT_EQ(saved().rules().size(), 2u);
    EXPECT_TRUE(switching.running());
    // Running, but with nothing to learn the window in front from, and saying so.
    EXPECT_TRUE(child<QLabel>(window, "app_rules_unavailable")->isVisibleTo(window.widget()));
    EXPECT_TRUE(child<QLabel>(window, "app_rules_unavailable")->text().startsWith(
        QStringLiteral("Automatic switching is not available on this desktop: ")));

    // Row 1 is the Game rule; moved up, it becomes rule 0. The selection moves along with it, so
    // the Remove click that follows takes out Game and leaves the Terminal rule.
    child<QListWidget>(window, "app_rules_list")->setCurrentRow(1);
    child<QPushButton>(window, "app_rules_up")->click();
    EXPECT_EQ(saved().rules()[0].profile, u"Game");
    child<QPushButton>(window, "app_rules_remove")->click();
    ASSERT_EQ(saved().rules().size(), 1u);
    EXPECT_EQ(saved().rules()[0].match.appId, "org.gnome.Terminal");

    // This list has an entry for "no default" in front, so profiles sit one place later than in
    // the rule's own list: Game is 2 here but 1 there. Index 0 clears the default again.
    child<QComboBox>(window, "app_rules_default")->setCurrentIndex(2);
    EXPECT_EQ(saved().defaultProfile().profile, u"Game");
    child<QComboBox>(window, "app_rules_default")->setCurrentIndex(0);
    EXPECT_FALSE(saved().defaultProfile().profile.has_value());
}

TEST_F(AppRulesWindowTest, ARefusedRuleSaysWhyAndAddsNothing)
{
    // The tab is the control character that the message speaks of. With the rule refused, there is
    // neither a rule nor a default, and the switching stays off.
    addRule("bad\tid", 0);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(child<QLabel>(window, "app_rules_problem")->isVisibleTo(window.widget()));
    EXPECT_EQ(child<QLabel>(window, "app_rules_problem")->text(),
              QStringLiteral("This rule cannot be added: a rule cannot hold control characters"));
    EXPECT_FALSE(switching.running());
}

TEST_F(AppRulesWindowTest, ADeletedProfilesRuleIsShownAsSuch)
{
    addRule("xclock", 1);
    switching.profileDeleted(u"Game");
    // A second window, made after the deletion, has to learn of it from the switching, since it
    // saw no change happen.
    CAppRulesWnd again(resources, switching);
    ASSERT_TRUE(again.create(nullptr, ui::WindowStyle::Dialog).ok());
    const auto* list = child<QListWidget>(again, "app_rules_list");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("xclock  →  Game  (its profile was deleted)"));
    // The rule is marked and kept in the file rather than removed, still with the name of its
    // profile, so the user can see what it was for.
    EXPECT_TRUE(saved().rules()[0].broken);
}

} // namespace
} // namespace kestrova::test
