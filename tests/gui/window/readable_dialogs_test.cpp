// Qt's own dialogs and the program's message box under the program's style: no text is faint.

#include <QFileDialog>
#include <QMessageBox>
#include <QTest>

#include <fstream>

#include "../device_page/device_page_rig.h"
#include "ui/msg_window.h"
#include "ui/program_style.h"
#include "window_look.h"

namespace kestrova::test {
namespace {

Rgb rgb(const QColor& c)
{
    return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()), static_cast<std::uint8_t>(c.blue())};
}

TEST(ProgramPalette, EveryTextRoleStandsOutFromItsGround)
{
    const QPalette p = ui::programPalette();
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
        {QPalette::WindowText, QPalette::Window},     {QPalette::Text, QPalette::Base},
        {QPalette::Text, QPalette::AlternateBase},    {QPalette::ButtonText, QPalette::Button},
        {QPalette::HighlightedText, QPalette::Highlight}, {QPalette::ToolTipText, QPalette::ToolTipBase},
        {QPalette::PlaceholderText, QPalette::Base},  {QPalette::Link, QPalette::Base},
    };
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (const auto& [text, ground] : pairs)
            EXPECT_GE(contrastRatio(rgb(p.color(group, text)), rgb(p.color(group, ground))), kReadableContrast)
                << "group " << group << ", role " << text << " on " << ground;
}

class ReadableDialogsTest : public ::testing::Test {
protected:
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
    for (const char* name : {"Game.pro", "Work.pro", "Office.pro"})
        std::ofstream(folder / name) << "x";
    std::filesystem::create_directories(folder / "Backups");
    QFileDialog dialog(nullptr, QStringLiteral("Import"), QString::fromStdString(folder.path().string()),
                       QStringLiteral("Profile file (*.pro *.PRO)"));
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

TEST_F(ReadableDialogsTest, TheProgramsMessageBox)
{
    ui::ResourceManager resources(QStringLiteral(KESTROVA_SOURCE_DIR "/res"));
    ASSERT_TRUE(resources.loadLanguage(QStringLiteral("lan/EN.xml")).ok());
    CMsgWnd box(resources, "warning_title_text", "delete_profile_text");
    ASSERT_TRUE(box.create(nullptr, ui::WindowStyle::Dialog).ok());
    expectReadable(*box.widget());
}

} // namespace
} // namespace kestrova::test
