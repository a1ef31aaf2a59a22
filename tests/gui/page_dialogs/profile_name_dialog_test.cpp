// The profile name dialog: what it accepts, what it refuses with which message, and how it ends.

#include <QLineEdit>

#include <optional>

#include "page_dialogs_support.h"
#include "profiles/profile_name_rules.h"
#include "profiles/profile_name_window.h"

namespace kestrova::test {
namespace {

using ProfileNameDialogTest = PageDialogTest;

// What one run of the dialog leaves behind for the checks. The values are copied out because the
// dialog itself ends with confirmName.
struct Outcome {
    int result = -1;
    std::u16string name;
    QString refusal;     // the message box's text, empty when none came
    bool stayedOpen = false;
};

// Types text, clicks OK, answers a refusal and then cancels.
Outcome confirmName(ui::ResourceManager& resources, std::vector<std::u16string> profiles, const QString& text)
{
    // The list is taken by value and moved in, so each run has its own copy and the table of cases
    // stays unchanged.
    CMS_5_ProfileName dialog(resources, std::string(kRenameProfileTitleKey), std::move(profiles));
    EXPECT_TRUE(dialog.create(nullptr, ui::WindowStyle::Tool).ok());
    Outcome outcome;
    MessageBoxAnswer answer;
    // Posted before showModal, which does not return until the dialog closes: the task runs inside
    // that modal loop. It may capture the locals by reference because they outlive the loop.
    dialog.postTask([&] {
        auto* edit = child<QLineEdit>(dialog.widget(), "edit_name");
        edit->setFocus();
        // The whole text goes in at once, so characters without a key of their own need no key
        // events. An empty text leaves the edit as it was.
        edit->insert(text);
        // Has to come before the click. A refusal opens the message box inside click(), which
        // returns only once the box is answered, so arming afterwards would be too late. For an
        // accepted name no box is found and the count stays 0.
        answer.arm();
        child<QPushButton>(dialog.widget(), "btn_ok")->click();
        // An accepted name has already closed the dialog by now. A refused one has not, and
        // without this Cancel showModal would never return.
        if (!dialog.isClosed()) {
            outcome.stayedOpen = true;
            child<QPushButton>(dialog.widget(), "btn_cancel")->click();
        }
    });
    outcome.result = dialog.showModal();
    outcome.name = dialog.resultName();
    // With no box shown the refusal stays empty, which is how the caller recognises an accepted
    // name.
    if (answer.shown) {
        EXPECT_EQ(answer.shown, 1);
        EXPECT_EQ(answer.title, QStringLiteral("Warning"));
        outcome.refusal = answer.text;
    }
    return outcome;
}

// Runs each case in a dialog of its own. For "GAME" against Work and Game the box comes up, the
// dialog stays open, and the Cancel sent by confirmName ends it with no name.
TEST_F(ProfileNameDialogTest, RefusesEmptyLongAndTakenNamesWithAMessageAndStaysOpen)
{
    // The longest name accepted. The table uses it as it is and with one more character, 100 in
    // all, so both sides of the limit are covered.
    const QString longest(99, QLatin1Char('n'));
    struct Case {
        const char* what;
        std::vector<std::u16string> profiles;
        QString typed;
        const char* refusal; // English text, or null: accepted
    };
    // Only a text with no characters counts as empty: a single blank is a name, and " Game " does
    // not clash with "Game" because blanks are not trimmed. Letter case, however, does not make a
    // name different.
    const Case cases[] = {
        {"empty", {u"Game"}, QString(), "Please enter a name."},
        {"one blank", {u"Game"}, QStringLiteral(" "), nullptr},
        {"another case of a taken name", {u"Work", u"Game"}, QStringLiteral("GAME"), "A profile with this name already exists."},
        {"the renamed profile's own name", {u"Game", u"Work"}, QStringLiteral("Game"), "A profile with this name already exists."},
        {"blanks are part of the name", {u"Game"}, QStringLiteral(" Game "), nullptr},
        {"99 characters", {u"Game"}, longest, nullptr},
        {"100 characters", {u"Game"}, longest + QLatin1Char('n'), "The name is too long: at most 99 characters."},
        {"not ASCII", {u"Game"}, QStringLiteral("Spiel \u00e4\u00f6\u00fc \u6e38\u620f"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = confirmName(resources, c.profiles, c.typed);
        if (c.refusal) {
            EXPECT_EQ(outcome.refusal, QString::fromUtf8(c.refusal));
            EXPECT_TRUE(outcome.stayedOpen) << "a refused name leaves the dialog open";
            // This result comes from the Cancel click after the refusal, not from the refused OK.
            EXPECT_EQ(outcome.result, kProfileNameCancelled);
            EXPECT_TRUE(outcome.name.empty());
        } else {
            EXPECT_EQ(outcome.refusal, QString());
            EXPECT_FALSE(outcome.stayedOpen);
            EXPECT_EQ(outcome.result, kProfileNameConfirmed);
            // Compared as UTF-16, so " Game " must come back with all six units and the non-ASCII
            // name without any conversion loss.
            EXPECT_EQ(outcome.name, c.typed.toStdU16String()) << "taken exactly as typed";
        }
    }
}

// "Fresh" is a name the dialog would accept, so an empty result shows that the button threw the
// typed text away.
TEST_F(ProfileNameDialogTest, TheCloseAndCancelButtonsEndWithZeroAndNoName)
{
    for (const char* button : {"btn_exit", "btn_cancel"}) {
        CMS_5_ProfileName dialog(resources, std::string(kNewProfileTitleKey), {u"Game"});
        ASSERT_TRUE(dialog.create(nullptr, ui::WindowStyle::Tool).ok());
        dialog.postTask([&] {
            child<QLineEdit>(dialog.widget(), "edit_name")->setText(QStringLiteral("Fresh"));
            child<QPushButton>(dialog.widget(), button)->click();
        });
        EXPECT_EQ(dialog.showModal(), kProfileNameCancelled) << button;
        EXPECT_TRUE(dialog.resultName().empty()) << button;
    }
}

// Return and the keypad's Enter are separate key codes in Qt, so each is tried. The keys go to the
// edit, where the focus is while a user types.
TEST_F(ProfileNameDialogTest, EnterConfirmsAndEscapeCancels)
{
    struct Case {
        Qt::Key key;
        int result;
        std::u16string name;
    };
    for (const Case& c : {Case{Qt::Key_Return, kProfileNameConfirmed, u"Fresh"}, Case{Qt::Key_Enter, kProfileNameConfirmed, u"Fresh"},
                          Case{Qt::Key_Escape, kProfileNameCancelled, u""}}) {
        CMS_5_ProfileName dialog(resources, std::string(kNewProfileTitleKey), {u"Game"});
        ASSERT_TRUE(dialog.create(nullptr, ui::WindowStyle::Tool).ok());
        dialog.postTask([&] {
            auto* edit = child<QLineEdit>(dialog.widget(), "edit_name");
            QTest::keyClicks(edit, QStringLiteral("Fresh"));
            QTest::keyClick(edit, c.key);
        });
        EXPECT_EQ(dialog.showModal(), c.result) << c.key;
        EXPECT_EQ(dialog.resultName(), c.name) << c.key;
    }
}

// The same refusal as with the OK button, but reached from the keyboard: the box opens inside
// keyClick, so the answer is armed before the key is sent.
TEST_F(ProfileNameDialogTest, EnterOnARefusedNameShowsTheMessageAndKeepsTheDialogOpen)
{
    CMS_5_ProfileName dialog(resources, std::string(kNewProfileTitleKey), {u"Game"});
    ASSERT_TRUE(dialog.create(nullptr, ui::WindowStyle::Tool).ok());
    MessageBoxAnswer answer;
    bool stayedOpen = false;
    dialog.postTask([&] {
        auto* edit = child<QLineEdit>(dialog.widget(), "edit_name");
        QTest::keyClicks(edit, QStringLiteral("GAME"));
        answer.arm();
        QTest::keyClick(edit, Qt::Key_Return);
        // Read between the answered box and the Cancel click, since after that click the dialog is
        // closed in either case.
        stayedOpen = !dialog.isClosed();
        child<QPushButton>(dialog.widget(), "btn_cancel")->click();
    });
    EXPECT_EQ(dialog.showModal(), kProfileNameCancelled);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(answer.shown, 1);
}

// ask() makes its dialog itself and returns only when it has ended, so the test reaches it from a
// task posted to the owner, looking it up by its window class name.
TEST_F(ProfileNameDialogTest, AsksOverItsOwnerWithTheTitleTheCallerChose)
{
    openOwner();
    // Filled while the dialog is open, as the test has no hold on it after ask() returns. The
    // parent is kept only to compare the pointer.
    struct Seen {
        QString title;
        QString edit;
        QWidget* parent = nullptr;
        QPoint centre;
    } seen;
    owner.postTask([&] {
        QWidget* dialog = shownWindow("MS_5_ProfileName");
        ASSERT_NE(dialog, nullptr);
        seen.title = child<QLabel>(dialog, "title_string")->text();
        seen.parent = dialog->parentWidget();
        seen.centre = dialog->frameGeometry().center();
        auto* edit = child<QLineEdit>(dialog, "edit_name");
        seen.edit = edit->text();
        QTest::keyClicks(edit, QStringLiteral("Office"));
        child<QPushButton>(dialog, "btn_ok")->click();
    });
    const std::optional<std::u16string> name = CMS_5_ProfileName::ask(owner, kRenameProfileTitleKey, {u"Game"});
    EXPECT_EQ(name, std::optional<std::u16string>(u"Office"));
    EXPECT_EQ(seen.title, QStringLiteral("Rename profile"));
    EXPECT_EQ(seen.edit, QString()) << "the edit starts empty, also for a rename";
    EXPECT_EQ(seen.parent, owner.widget());
    // manhattanLength adds the distances on both axes, so one pixel off in each direction gives 2
    // and passes. Centres are whole pixels, and halving an odd difference in size has to round.
    EXPECT_LE((seen.centre - owner.widget()->frameGeometry().center()).manhattanLength(), 2) << "centred on its owner";

    // Leaving by the close button must give no value at all, which a caller can tell apart from a
    // name.
    owner.postTask([] {
        if (QWidget* dialog = shownWindow("MS_5_ProfileName"))
            child<QPushButton>(dialog, "btn_exit")->click();
    });
    EXPECT_EQ(CMS_5_ProfileName::ask(owner, kNewProfileTitleKey, {u"Game"}), std::nullopt);
}

// The dialog is created but never run: its labels exist after create(), which is enough to read
// them.
TEST_F(ProfileNameDialogTest, ItsTitleFollowsALanguageChange)
{
    CMS_5_ProfileName dialog(resources, std::string(kNewProfileTitleKey), {});
    ASSERT_TRUE(dialog.create(nullptr, ui::WindowStyle::Tool).ok());
    EXPECT_EQ(child<QLabel>(dialog.widget(), "title_string")->text(), QStringLiteral("New profile"));
    ASSERT_TRUE(resources.loadLanguage(QStringLiteral("lan/TR.xml")).ok());
    // Loading a language comes first, then this call brings the new texts to windows that already
    // exist.
    resources.reloadText();
    EXPECT_EQ(child<QLabel>(dialog.widget(), "title_string")->text(), QStringLiteral("Yeni profil"));
    // The title is compared with a fixed Turkish text, which proves the language really changed.
    // The button is compared with the manager's own answer, so it follows whatever the language
    // file says.
    EXPECT_EQ(child<QPushButton>(dialog.widget(), "btn_ok")->text(), resources.getText("ok_text"));
}

} // namespace
} // namespace kestrova::test
