// Language files that lack texts or cannot be read: the program's own skin folder, copied, with
// its Turkish file changed, and the window started with Turkish stored.

#include <QCheckBox>

#include <regex>

#include "skin_copy_start.h"

namespace kestrova::test {
namespace {

// Stores Turkish as the chosen language, damages the copied Turkish file and then starts the
// program, in that order, so that the start meets the damage. The two tests tell two outcomes
// apart: a single missing text is replaced silently, while a file that cannot be read is replaced
// as a whole and reported as one startup problem.
class TurkishStartTest : public SkinCopyStart {
protected:
    void SetUp() override
    {
        SkinCopyStart::SetUp();
        writeFile(dir / "CONFIG.ini", "[SETTING]\nlanId=3\n");
    }
    std::filesystem::path turkish() const { return skins / "lan" / "TR.xml"; }
};

TEST_F(TurkishStartTest, ATextTheLanguageLacksIsTheEnglishOneAndTheRestStayTurkish)
{
    const std::string full = fileText(turkish());
    // [^<]* stops at the next tag, so only this one element is taken out. The assertion below
    // matters because regex_replace returns its input unchanged when nothing matches.
    const std::regex title(R"(\s*<Text key="no_device_title_text">[^<]*</Text>)");
    ASSERT_TRUE(std::regex_search(full, title));
    writeFile(turkish(), std::regex_replace(full, title, ""));
    // An ASSERT that fails inside start() returns only from start(), so the test has to check for
    // it before it uses program.
    start();
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(program->startupProblems().isEmpty()) << program->startupProblems().join(u'\n').toStdString();
    EXPECT_EQ(labelText("no_device_title"), QStringLiteral("No mouse connected"));
    // The expected hint is read from the file's own text, so a reworded translation does not break
    // the test.
    EXPECT_EQ(labelText("no_device_hint"), QString::fromStdString([&] {
                  std::smatch m;
                  std::regex_search(full, m, std::regex(R"(<Text key="no_device_hint_text">([^<]*)</Text>)"));
                  return m[1].str();
              }()));
    EXPECT_EQ(widget<QCheckBox>("check_startup")->text(),
              QStringLiteral("Oturum açıldığında başlat"));
}

TEST_F(TurkishStartTest, AnUnreadableLanguageFileGivesEnglishAndSaysWhy)
{
    writeFile(turkish(), fileText(turkish()).substr(0, 400)); // cut off in the middle
    start();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(program->startupProblems().size(), 1);
    EXPECT_TRUE(program->startupProblems().front().contains(QLatin1String("TR.xml")))
        << program->startupProblems().front().toStdString();
    EXPECT_EQ(labelText("no_device_title"), QStringLiteral("No mouse connected"));
    EXPECT_EQ(window->widget()->windowTitle(), QStringLiteral("Kestrova gaming mouse"));
    // Keys such as no_device_title_text end in _text, so a label with that ending shows a key for
    // which no text was found.
    for (QLabel* label : window->widget()->findChildren<QLabel*>())
        EXPECT_FALSE(label->text().endsWith(QLatin1String("_text"))) << "a raw key: " << label->text().toStdString();
}

} // namespace
} // namespace kestrova::test
