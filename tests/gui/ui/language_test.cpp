// Language files and the controls whose texts are language keys.

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "ui/controls.h"
#include "ui/language_file.h"
#include "ui_test_support.h"

namespace kestrova::ui::test {
namespace {

TEST(LanguageFile, TextsAreLookedUpByKeyAsWritten)
{
    ResourceManager resources(skinFolder());
    EXPECT_EQ(resources.getText("title_text"), QString()) << "nothing before a language is loaded";
    ASSERT_TRUE(resources.loadLanguage(QStringLiteral("lan/EN.xml")).ok());
    EXPECT_EQ(resources.languageFile(), QStringLiteral("lan/EN.xml"));
    EXPECT_EQ(resources.getText("title_text"), QStringLiteral("Settings"));
    EXPECT_EQ(resources.getText("dpi_text"), QStringLiteral("DPI :")) << "blanks are kept";
    EXPECT_EQ(resources.getText("apply_text"), QStringLiteral("Apply")) << "a repeated key keeps its first text";
    EXPECT_EQ(readLanguageFile(skinFolder() + QStringLiteral("/lan/EN.xml")).repeatedKeys,
              std::vector<std::string>{"apply_text"})
        << "and is named";
    EXPECT_TRUE(resources.hasText("exit_text"));
    EXPECT_FALSE(resources.hasText("no_such_text"));
    EXPECT_EQ(resources.getText("no_such_text"), QString());
    EXPECT_EQ(resources.displayText(QStringLiteral("no_such_text")), QStringLiteral("no_such_text"));

    TextLookup& lookup = resources;
    EXPECT_EQ(lookup.text("exit_text"), u"Exit");
    ASSERT_TRUE(resources.loadLanguage(QStringLiteral("lan/TR.xml")).ok());
    EXPECT_EQ(lookup.text("exit_text"), u"Çıkış");
    EXPECT_EQ(lookup.text("more_text"), u"More") << "a key the language lacks is the English text";
    EXPECT_EQ(resources.displayText(QStringLiteral("more_text")), QStringLiteral("More"));
    EXPECT_EQ(lookup.text("no_such_text"), u"") << "a key no language has";
}

struct BadLanguage {
    const char* file;
    const char* errorMentions;
};
void PrintTo(const BadLanguage& c, std::ostream* os) { *os << c.file; }

class BadLanguageTest : public ::testing::TestWithParam<BadLanguage> {};

TEST_P(BadLanguageTest, GivesTheEnglishTextsAndSaysWhy)
{
    ResourceManager resources(skinFolder());
    ASSERT_TRUE(resources.loadLanguage(QStringLiteral("lan/TR.xml")).ok());
    const UiStatus status = resources.loadLanguage(QString::fromLatin1(GetParam().file));
    EXPECT_FALSE(status.ok());
    EXPECT_TRUE(status.error().contains(QLatin1String(GetParam().file))) << status.error().toStdString();
    EXPECT_TRUE(status.error().contains(QLatin1String(GetParam().errorMentions), Qt::CaseInsensitive))
        << status.error().toStdString();
    EXPECT_EQ(resources.getText("title_text"), QStringLiteral("Settings")) << "not the Turkish loaded before";
    EXPECT_EQ(resources.getText("exit_text"), QStringLiteral("Exit"));
    EXPECT_EQ(resources.languageFile(), QStringLiteral("lan/EN.xml"));
}

INSTANTIATE_TEST_SUITE_P(Files, BadLanguageTest,
                         ::testing::Values(BadLanguage{"lan/XX.xml", "no such file"},
                                           BadLanguage{"lan/broken.xml", "line 5"},
                                           BadLanguage{"row.xml", "<Language>"}),
                         [](const auto& param) {
                             const std::string file = param.param.file;
                             return file.substr(file.find('/') + 1, file.find('.') - file.find('/') - 1);
                         });

using ResourceTextTest = WindowFixture;

TEST_F(ResourceTextTest, SkinKeysShowTheirTextsAndFollowALanguageChange)
{
    auto* title = widget<QLabel>("label_title");
    auto* ok = widget<QPushButton>("btn_ok");
    auto* lighting = widget<QComboBox>("combo_keys");
    EXPECT_EQ(title->text(), QStringLiteral("Settings"));
    EXPECT_EQ(ok->toolTip(), QStringLiteral("Confirm the choice"));
    EXPECT_EQ(lighting->itemText(1), QStringLiteral("Always on"));
    EXPECT_EQ(window.widget()->windowTitle(), QStringLiteral("Test settings"));
    EXPECT_EQ(widget<QComboBox>("combo_a")->itemText(0), QStringLiteral("first")) << "plain items stay as written";

    ASSERT_TRUE(resources.loadLanguage(QStringLiteral("lan/TR.xml")).ok());
    EXPECT_EQ(title->text(), QStringLiteral("Settings")) << "texts change on the reload, not on the load";
    resources.reloadText();
    EXPECT_EQ(title->text(), QStringLiteral("Ayarlar"));
    EXPECT_EQ(ok->toolTip(), QStringLiteral("Seçimi onayla"));
    EXPECT_EQ(lighting->itemText(0), QStringLiteral("Kapalı"));
    EXPECT_EQ(lighting->itemText(1), QStringLiteral("Sürekli açık"));
    EXPECT_EQ(window.widget()->windowTitle(), QStringLiteral("Test ayarları"));

    // And back: the keys were kept, not the texts.
    ASSERT_TRUE(resources.loadLanguage(QStringLiteral("lan/EN.xml")).ok());
    resources.reloadText();
    EXPECT_EQ(lighting->itemText(1), QStringLiteral("Always on"));
    EXPECT_EQ(title->text(), QStringLiteral("Settings"));
}

TEST_F(ResourceTextTest, ControlsSwitchedToResourceTextTranslateTheirKeys)
{
    Control ok = pm().findControl("btn_ok");
    Control cancel = pm().findControl("btn_cancel");
    ok.setResourceText(true);
    ok.setText(QStringLiteral("apply_text"));
    EXPECT_TRUE(ok.isResourceText());
    EXPECT_EQ(ok.textKey(), QStringLiteral("apply_text"));
    EXPECT_EQ(ok.text(), QStringLiteral("Apply"));
    cancel.setText(QStringLiteral("exit_text"));
    cancel.setResourceText(true); // what it showed becomes the key
    EXPECT_EQ(cancel.text(), QStringLiteral("Exit"));

    Control missing = pm().findControl("edit_a");
    missing.setResourceText(true);
    missing.setText(QStringLiteral("unknown_text"));
    EXPECT_EQ(missing.text(), QStringLiteral("unknown_text")) << "a missing translation shows its key";

    ASSERT_TRUE(resources.loadLanguage(QStringLiteral("lan/TR.xml")).ok());
    resources.reloadText();
    EXPECT_EQ(ok.text(), QStringLiteral("Uygula"));
    EXPECT_EQ(cancel.text(), QStringLiteral("Çıkış"));

    // Switched off, a control keeps what it is given through later language changes.
    ok.setResourceText(false);
    ok.setText(QStringLiteral("Ctrl+A"));
    EXPECT_FALSE(ok.isResourceText());
    ASSERT_TRUE(resources.loadLanguage(QStringLiteral("lan/EN.xml")).ok());
    resources.reloadText();
    EXPECT_EQ(ok.text(), QStringLiteral("Ctrl+A"));
    EXPECT_EQ(cancel.text(), QStringLiteral("Exit"));
}

TEST_F(ResourceTextTest, EveryWindowFollowsTheSharedLanguage)
{
    RecordingWindow about(resources);
    ASSERT_TRUE(about.create(&window, WindowStyle::Dialog).ok());
    ASSERT_TRUE(resources.loadLanguage(QStringLiteral("lan/TR.xml")).ok());
    resources.reloadText();
    EXPECT_EQ(about.paintManager().findControl("label_title").text(), QStringLiteral("Ayarlar"));
    EXPECT_EQ(pm().findControl("label_title").text(), QStringLiteral("Ayarlar"));
}

} // namespace
} // namespace kestrova::ui::test
