// The colour dialog: presets, the palette, the red, green and blue edits, where it opens and
// what it gives back.

#include <QFile>
#include <QLineEdit>

#include <optional>

#include "page/dpi_color_window.h"
#include "page_dialogs_support.h"
#include "ui/color_palette_widget.h"
#include "ui/controls.h"

namespace kestrova::test {
namespace {

// Drives the colour dialog through its child widgets and checks that the edits, the swatch, the
// palette and currentColor() agree on one colour. Tests of the dialog alone call open(), which
// shows it without a modal loop, then click or type and read those views back. Tests of ask() open
// an owner window first and queue their clicks with owner.postTask(), because ask() returns after
// the dialog has closed. Widgets are looked up by name, so a control renamed in the skin or the
// dialog must be renamed here too.
class ColourDialogTest : public PageDialogTest {
protected:
    // The caller owns the dialog, which goes away with the unique_ptr at the end of the test's
    // scope. A failed create() is recorded with EXPECT because ASSERT needs a function returning
    // void, so show() still runs after it.
    std::unique_ptr<CDpiColorWnd> open(Argb colour)
    {
        auto dialog = std::make_unique<CDpiColorWnd>(resources, colour, QPoint(40, 30));
        const ui::UiStatus created = dialog->create(nullptr, ui::WindowStyle::Tool);
        EXPECT_TRUE(created.ok()) << created.error().toStdString();
        dialog->show();
        return dialog;
    }

    // Joins the texts as red, green, blue with one space between. An empty blue edit therefore
    // leaves a trailing space, as in "16 32 ".
    static QString edits(CDpiColorWnd& dialog)
    {
        QStringList shown;
        for (const char* name : {"r_edit", "g_edit", "b_edit"})
            shown << child<QLineEdit>(dialog.widget(), name)->text();
        return shown.join(QLatin1Char(' '));
    }
    static Argb swatch(CDpiColorWnd& dialog) { return dialog.paintManager().findControl("color_show_control").bkColor(); }
    static Argb palette(CDpiColorWnd& dialog)
    {
        return dialog.paintManager().find<ui::ColorPalette>("ColorPallet").selectedColor();
    }
    // Sends real key events one character at a time, so the edit filters and reacts to partial
    // text as it would for a user; setText() would bypass a validator. The clear() makes the keys
    // replace the old component instead of adding to it.
    static void type(CDpiColorWnd& dialog, const char* edit, const QString& keys)
    {
        auto* line = child<QLineEdit>(dialog.widget(), edit);
        line->clear();
        line->setFocus();
        QTest::keyClicks(line, keys);
    }
};

TEST_F(ColourDialogTest, StartsWithTheColourItWasGiven)
{
    // The alpha byte is 00 here and FF in the expectations below. The components are 0x10 = 16,
    // 0x20 = 32 and 0x30 = 48.
    auto dialog = open(0x00102030);
    EXPECT_EQ(edits(*dialog), QStringLiteral("16 32 48"));
    EXPECT_EQ(swatch(*dialog), 0xFF102030u) << "opaque, whatever alpha came in";
    EXPECT_EQ(palette(*dialog), 0xFF102030u);
    EXPECT_EQ(dialog->currentColor(), 0xFF102030u);
}

TEST_F(ColourDialogTest, APresetBecomesTheColourEverywhere)
{
    struct Case {
        int preset;
        Argb colour;
        const char* components;
    };
    // The components are the colour's bytes in decimal: 0xFF6CFF00 gives 0x6C = 108, 0xFF = 255
    // and 0. Both forms are written out so that a mix-up of channels shows in the edits as well as
    // in the packed value.
    const Case cases[] = {
        {1, 0xFF00FFFF, "0 255 255"},   {2, 0xFF6CFF00, "108 255 0"}, {7, 0xFFFF5400, "255 84 0"},
        {13, 0xFF1EB40A, "30 180 10"}, {15, 0xFFFF48B0, "255 72 176"}, {16, 0xFFFFFFFF, "255 255 255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        // Starts from black, which is not among the cases, so a click that changed nothing would
        // fail the checks below.
        auto dialog = open(0xFF000000);
        const std::string name = "mouse_dpi_color_" + std::to_string(c.preset);
        EXPECT_EQ(dialog->paintManager().findControl(name).bkColor(), c.colour) << "the swatch shows its preset";
        child<QPushButton>(dialog->widget(), name.c_str())->click();
        EXPECT_EQ(edits(*dialog), QLatin1String(c.components));
        EXPECT_EQ(swatch(*dialog), c.colour);
        EXPECT_EQ(palette(*dialog), c.colour);
        EXPECT_EQ(dialog->currentColor(), c.colour);
    }
}

TEST_F(ColourDialogTest, TypedComponentsAreDigitsHeldBetweenZeroAnd255)
{
    struct Case {
        const char* edit;
        QString keys;
        const char* components; // what the three edits show afterwards
        Argb colour;
    };
    // Each row changes one component of 16 32 48. Keys that are not digits drop out: "-5" leaves
    // 5, and "1x2" leaves 12, which is 0x0C. Values above the range become 255, as 300 and 999 do.
    // With "abc" no digit remains, so the edit stays empty while the colour takes 0 for blue.
    const Case cases[] = {
        {"g_edit", QStringLiteral("300"), "16 255 48", 0xFF10FF30},
        {"g_edit", QStringLiteral("255"), "16 255 48", 0xFF10FF30},
        {"r_edit", QStringLiteral("7"), "7 32 48", 0xFF072030},
        {"b_edit", QStringLiteral("-5"), "16 32 5", 0xFF102005},
        {"r_edit", QStringLiteral("1x2"), "12 32 48", 0xFF0C2030},
        {"b_edit", QStringLiteral("abc"), "16 32 ", 0xFF102000},
        {"r_edit", QStringLiteral("999"), "255 32 48", 0xFFFF2030},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edit) + " " + c.keys.toStdString());
        // A new dialog per case, so the two components that are not typed must still hold their
        // starting values.
        auto dialog = open(0xFF102030);
        type(*dialog, c.edit, c.keys);
        EXPECT_EQ(edits(*dialog), QLatin1String(c.components));
        EXPECT_EQ(dialog->currentColor(), c.colour);
        EXPECT_EQ(swatch(*dialog), c.colour);
        EXPECT_EQ(palette(*dialog), c.colour);
    }
}

TEST_F(ColourDialogTest, PickingOnThePaletteShowsThePickedColour)
{
    // Grey: the field picks hue and saturation and keeps the brightness.
    auto dialog = open(0xFF808080);
    auto* field = child<ui::ColorPaletteWidget>(dialog->widget(), "ColorPallet");
    ASSERT_NE(field, nullptr);
    // Press, move and release use three different points, so the colour can be checked both during
    // the drag and after it.
    QTest::mousePress(field, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(field, QPoint(40, 20));
    // Read while the button is still down: the dialog has to follow the drag without waiting for
    // the release.
    const Argb dragged = dialog->currentColor();
    EXPECT_NE(dragged, 0xFF808080u);
    EXPECT_EQ(dragged, palette(*dialog)) << "follows the palette while the user drags";
    EXPECT_EQ(swatch(*dialog), dragged);
    // The release point differs from the last move, so it has to pick a colour of its own.
    QTest::mouseRelease(field, Qt::LeftButton, {}, QPoint(60, 30));
    // The palette's own selection serves as the expected value, which keeps the test independent
    // of how the field maps points to hues.
    const Argb picked = palette(*dialog);
    EXPECT_NE(picked, dragged);
    EXPECT_EQ(dialog->currentColor(), picked);
    EXPECT_EQ(swatch(*dialog), picked);
    EXPECT_EQ(edits(*dialog), QStringLiteral("%1 %2 %3").arg(redOf(picked)).arg(greenOf(picked)).arg(blueOf(picked)));
}

TEST_F(ColourDialogTest, OpensUnderItsButtonShiftedLeftAndGivesTheConfirmedColour)
{
    openOwner({300, 200});
    const ui::Control button = owner.paintManager().findControl("ms_5_btn_light_color");
    // The expected position further down is worked out from this rectangle, so the test stops here
    // if the skin has moved the button.
    ASSERT_EQ(button.rectInWindow(), QRect(320, 120, 40, 24));
    QRect placed;
    QWidget* parent = nullptr;
    // Queued before ask(), which does not return until the dialog closes; the task runs while the
    // dialog is up. It writes to locals of this test, which stay alive throughout that call.
    owner.postTask([&] {
        QWidget* dialog = shownWindow("DpiColorWnd");
        ASSERT_NE(dialog, nullptr);
        // Position and parent are copied now, because the dialog closes with the click on
        // confirm_btn and the checks come after that.
        placed = dialog->geometry();
        parent = dialog->parentWidget();
        child<QPushButton>(dialog, "mouse_dpi_color_13")->click();
        child<QPushButton>(dialog, "confirm_btn")->click();
    });
    const std::optional<Argb> colour = CDpiColorWnd::ask(owner, button, 0xFF123456);
    ASSERT_TRUE(colour.has_value());
    EXPECT_EQ(*colour, 0xFF1EB40Au);
    // The stored form holds the three components without alpha: 0x1E = 30, 0xB4 = 180, 0x0A = 10.
    EXPECT_EQ(storedColour(*colour), (Colour{30, 180, 10}));
    // left: 300 + 320 - 200; top: under the button, 200 + 120 + 24.
    EXPECT_EQ(placed, QRect(420, 344, 250, 200));
    EXPECT_EQ(parent, owner.widget());
}

TEST_F(ColourDialogTest, CancellingGivesNothingWhateverWasPicked)
{
    openOwner();
    const ui::Control button = owner.paintManager().findControl("ms_5_btn_light_color");
    for (const char* how : {"cancel_btn", "escape"}) {
        // The lambda keeps its own std::string copy of the name, so it does not depend on the loop
        // variable when it runs.
        owner.postTask([how = std::string(how)] {
            QWidget* dialog = shownWindow("DpiColorWnd");
            ASSERT_NE(dialog, nullptr);
            // A preset is picked first, so the dialog holds a changed colour at the moment it is
            // cancelled.
            child<QPushButton>(dialog, "mouse_dpi_color_5")->click();
            if (how == "escape")
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                child<QPushButton>(dialog, how.c_str())->click();
        });
        // An empty optional differs from getting 0xFF123456 back: the caller can tell a cancel
        // from a confirmed but unchanged colour.
        EXPECT_EQ(CDpiColorWnd::ask(owner, button, 0xFF123456), std::nullopt) << how;
    }
}

TEST_F(ColourDialogTest, ItsControlsFitTheDialogsSizeWithTheProgramsStyle)
{
    QFile sheet(skinFolder() + QStringLiteral("/kestrova.qss"));
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    const QString programStyle = QString::fromUtf8(sheet.readAll());
    // Style sheet padding and minimum sizes can enlarge widgets, so the same bounds are checked
    // without a sheet and with the program's.
    for (const QString& style : {QString(), programStyle}) {
        SCOPED_TRACE(style.isEmpty() ? "no style sheet" : "the program's style sheet");
        // Set before the dialog is created, so its widgets are laid out under this style from the
        // start.
        qApp->setStyleSheet(style);
        auto dialog = open(0xFF000000);
        // Lets pending layout and show events run before anything is measured.
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog->windowRect(), QRect(40, 30, 250, 200));
        for (int preset = 1; preset <= 16; ++preset) {
            const QWidget* swatchButton =
                dialog->paintManager().findControl("mouse_dpi_color_" + std::to_string(preset)).widget();
            ASSERT_NE(swatchButton, nullptr);
            // mapTo() turns the button's corner into dialog coordinates, which also works for
            // nested widgets. contains() then requires the full rectangle inside the dialog, not
            // just a corner.
            EXPECT_TRUE(dialog->widget()->rect().contains(
                QRect(swatchButton->mapTo(dialog->widget(), QPoint(0, 0)), swatchButton->size())))
                << preset;
        }
        for (const char* name : {"confirm_btn", "cancel_btn", "r_edit", "g_edit", "b_edit", "ColorPallet"}) {
            const QWidget* w = dialog->paintManager().findControl(name).widget();
            ASSERT_NE(w, nullptr) << name;
            EXPECT_TRUE(dialog->widget()->rect().contains(QRect(w->mapTo(dialog->widget(), QPoint(0, 0)), w->size())))
                << name;
        }
    }
    // The sheet belongs to the application object, which later tests in the same process share.
    qApp->setStyleSheet(QString());
}

} // namespace
} // namespace kestrova::test
