// Qt's own dialogs, the program's message box and its DPI popup under the program's style: no text
// is faint.

#include <QFileDialog>
#include <QMessageBox>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "../device_page/device_page_rig.h"
#include "page/dpi_msg_window.h"
#include "profiles/profile_defaults.h"
#include "ui/msg_window.h"
#include "ui/program_style.h"
#include "window_look.h"

namespace kestrova::test {
namespace {

// red(), green() and blue() return ints from 0 to 255, so the casts lose nothing; alpha is
// dropped.
Rgb rgb(const QColor& c)
{
    return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()), static_cast<std::uint8_t>(c.blue())};
}

TEST(ProgramPalette, EveryTextRoleStandsOutFromItsGround)
{
    const QPalette p = ui::programPalette();
    // Each pair is a text role, then the ground it is drawn on. Text stands here twice because
    // item views with alternating rows draw it on both Base and AlternateBase.
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
        {QPalette::WindowText, QPalette::Window},     {QPalette::Text, QPalette::Base},
        {QPalette::Text, QPalette::AlternateBase},    {QPalette::ButtonText, QPalette::Button},
        {QPalette::HighlightedText, QPalette::Highlight}, {QPalette::ToolTipText, QPalette::ToolTipBase},
        {QPalette::PlaceholderText, QPalette::Base},  {QPalette::Link, QPalette::Base},
    };
    // Disabled counts too: greyed text must reach the same ratio as active text. Three groups of
    // eight pairs make 24 comparisons.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (const auto& [text, ground] : pairs)
            EXPECT_GE(contrastRatio(rgb(p.color(group, text)), rgb(p.color(group, ground))), kReadableContrast)
                << "group " << group << ", role " << text << " on " << ground;
}

// The palette's colours are written once, in the palette: the style sheet names them by role
// (palette(base)), so that a change of one cannot leave the other behind. The disabled text has no
// role a style sheet can name.
TEST(ProgramPalette, TheStyleSheetNamesItsColoursByRole)
{
    std::ifstream in(KESTROVA_SOURCE_DIR "/res/kestrova.qss");
    ASSERT_TRUE(in) << "the style sheet";
    std::string sheet((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    sheet.erase(0, sheet.find("*/")); // the opening comment lists the colours
    ASSERT_NE(sheet.find("palette(base)"), std::string::npos);
    const QPalette p = ui::programPalette();
    for (const QPalette::ColorRole role :
         {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::AlternateBase, QPalette::Button,
          QPalette::Highlight, QPalette::HighlightedText, QPalette::Link, QPalette::Light, QPalette::Midlight}) {
        // name() spells a colour as lower-case #rrggbb, without alpha, and that is the spelling
        // searched for.
        const std::string hex = p.color(role).name().toStdString();
        EXPECT_EQ(sheet.find(hex), std::string::npos) << hex << " (role " << role << ") is written in the sheet";
    }
}

// Every window takes its look from the one style sheet, so that a line edit or a list looks the
// same in every dialog.
TEST(ProgramPalette, NoSkinHasAStyleSheetOfItsOwn)
{
    int skins = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(KESTROVA_SOURCE_DIR "/res")) {
        // Files directly in a lan folder hold languages, not skins, so they are neither searched
        // nor counted.
        if (entry.path().extension() != ".xml" || entry.path().parent_path().filename() == "lan")
            continue;
        ++skins;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find("\"styleSheet\""), std::string::npos) << entry.path();
    }
    // A walk that met no skin would check nothing and pass, so at least six must have been read.
    EXPECT_GT(skins, 5) << "the skins were found";
}

class ReadableDialogsTest : public ::testing::Test {
protected:
    // The picture is taken only once the window is exposed and its pending work has settled. The
    // ASSERT returns from this helper alone: a dialog that is not exposed in time fails the test
    // without being pictured, and the caller carries on.
    static void expectReadable(QWidget& dialog)
    {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        settle();
        const std::vector<FaintText> faint = faintText(pictureOf(dialog));
        EXPECT_TRUE(faint.empty()) << describe(faint);
    }
};

TEST_F(ReadableDialogsTest, TheProfileFileDialog)
{
    TempDir folder;
    // The names end in .pro to pass the dialog's filter, so that its list has rows of text to
    // measure; the content only has to exist.
    for (const char* name : {"Game.pro", "Work.pro", "Office.pro"})
        std::ofstream(folder / name) << "x";
    std::filesystem::create_directories(folder / "Backups");
    QFileDialog dialog(nullptr, QStringLiteral("Import"), QString::fromStdString(folder.path().string()),
                       QStringLiteral("Profile file (*.pro *.PRO)"));
    // A native dialog is drawn by the platform, not by Qt's widgets, so the program's style would
    // not reach it. The option has to be set before the dialog is shown.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.resize(760, 480);
    expectReadable(dialog);
}

TEST_F(ReadableDialogsTest, QtsMessageBox)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Kestrova"),
                    QStringLiteral("Language file lan/TR.xml: line 5, column 3: Opening and ending tag mismatch."),
                    QMessageBox::Ok);
    expectReadable(box);
}

// The stage's number on each of the default stage colours: its strongest pixel stands out from
// the colour as text must.
TEST_F(ReadableDialogsTest, TheDpiPopupsStageNumber)
{
    ui::ResourceManager resources(QStringLiteral(KESTROVA_SOURCE_DIR "/res"));
    const ProfileConfig defaults = defaultProfile(u"P");
    for (std::size_t i = 0; i < defaults.dpiColour.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const Argb colour = opaqueColour(defaults.dpiColour[i]);
        CDPIMsg popup(resources, QStringLiteral("7650 DPI"), DpiPopupStage{static_cast<int>(i) + 1, colour},
                      QRect(0, 0, 1920, 1040));
        ASSERT_TRUE(popup.create(nullptr, ui::WindowStyle::TopmostTool).ok());
        popup.show();
        settle();
        auto* number = popup.widget()->findChild<QWidget*>(QStringLiteral("dpi_stage"));
        ASSERT_NE(number, nullptr);
        const Picture mark = pictureOf(*number);
        // The ground is sampled eight pixels left of the centre, at mid height. The check that
        // follows ties it to the stage's colour, so if a stroke of the digit lay there the test
        // would stop rather than measure against the wrong ground.
        const Rgb ground = mark.at(mark.width / 2 - 8, mark.height / 2);
        ASSERT_EQ(ground, (Rgb{redOf(colour), greenOf(colour), blueOf(colour)}));
        // Two equal colours have a ratio of 1, the lowest there is, so a mark without a visible
        // number stays at 1 and fails.
        double strongest = 1;
        // Only the middle half each way is scanned, which keeps the mark's edges out: a 40 by 40
        // mark is read from 10 to 29. The maximum is taken because smoothed edges of a digit blend
        // into the ground and are fainter than its core.
        for (int y = mark.height / 4; y < mark.height * 3 / 4; ++y)
            for (int x = mark.width / 4; x < mark.width * 3 / 4; ++x)
                strongest = std::max(strongest, contrastRatio(mark.at(x, y), ground));
        EXPECT_GE(strongest, kReadableContrast);
    }
}

TEST_F(ReadableDialogsTest, TheProgramsMessageBox)
{
    ui::ResourceManager resources(QStringLiteral(KESTROVA_SOURCE_DIR "/res"));
    // The box is given text keys rather than texts, so a language is loaded before it is built.
    ASSERT_TRUE(resources.loadLanguage(QStringLiteral("lan/EN.xml")).ok());
    CMsgWnd box(resources, "warning_title_text", "delete_profile_text");
    ASSERT_TRUE(box.create(nullptr, ui::WindowStyle::Dialog).ok());
    expectReadable(*box.widget());
}

} // namespace
} // namespace kestrova::test
