// Languages: switching re-translates every resource text of the main window and is stored, and
// the four language files hold every key the program and its skins use, translated.

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QRawFont>
#include <QRegularExpression>
#include <QWheelEvent>
#include <QXmlStreamReader>

#include <fstream>
#include <set>
#include <string>

#include "common/messages.h"
#include "macros/key_names.h"
#include "macros/keyboard_layout.h"
#include "protocol/button_functions.h"
#include "shell_test_support.h"
#include "ui/language_file.h"

namespace kestrova::test {
namespace {

using LanguageSwitchTest = MainWindowFixture;

// Covers languages from two sides. The window tests switch language through the combo box or a
// posted id, let the events run with settle(), and then compare widgets, the loaded language file
// and CONFIG.ini. The file tests gather the text keys used by the skins, the sources and the
// core's tables into one set and look them up in the four language files, then compare the
// translations with the English texts. A label that cannot be found reads as empty text, so a
// comparison fails instead of dereferencing null.
QString labelText(CMainWnd& window, const char* name)
{
    const auto* label = window.widget()->findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QString();
}

TEST_F(LanguageSwitchTest, AWheelPassingOverTheLanguageBoxLeavesTheLanguageUntilTheBoxIsClicked)
{
    window->show();
    window->widget()->activateWindow();
    // Keyboard focus takes effect in the active window, so the setFocus() below depends on this
    // wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->widget()));
    auto* combo = widget<QComboBox>("combo_lan");
    ASSERT_NE(combo, nullptr);
    const int before = combo->currentIndex();
    const auto wheelDown = [combo] {
        const QPointF local(combo->width() / 2.0, combo->height() / 2.0);
        // An angle delta of -120 is one wheel notch downwards, which moves a plain QComboBox to
        // its next row. The event is sent straight to the box, so the real pointer position plays
        // no part.
        QWheelEvent wheel(local, combo->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false, Qt::MouseEventNotSynthesized);
        QCoreApplication::sendEvent(combo, &wheel);
        settle();
    };
    // Two notches: had the first one given the box the focus, the second would change the row.
    wheelDown();
    wheelDown();
    EXPECT_EQ(combo->currentIndex(), before);
    EXPECT_EQ(resources.languageFile(), QStringLiteral("lan/EN.xml"));

    // The box stands on English, row 1 of four, so there is a row below for the wheel to reach.
    combo->setFocus();
    settle();
    wheelDown();
    EXPECT_NE(combo->currentIndex(), before) << "a box the user tabbed into takes the wheel";
}

// The font files this process maps now.
std::set<std::string> mappedFontFiles()
{
    std::set<std::string> files;
    std::ifstream maps("/proc/self/maps");
    // The fields before the path in a maps line hold no slash, so the first slash starts the path.
    // A line ending in /usr/share/fonts/a.ttf gives that path, and a file mapped in several pieces
    // counts once because the result is a set. If the maps file cannot be opened, the set stays
    // empty.
    for (std::string line; std::getline(maps, line);)
        if (const std::size_t path = line.find('/'); path != std::string::npos && line.find("/fonts/", path) != std::string::npos)
            files.insert(line.substr(path));
    return files;
}

// The native name in another script costs its font only once the list is opened, and the list
// then shows every name whole.
TEST_F(LanguageSwitchTest, TheLanguageListLoadsTheFontOfAnotherScriptWhenItOpens)
{
    auto* combo = widget<QComboBox>("combo_lan");
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->itemText(0), QStringLiteral("简体中文"));
    // One character of row 0's name is the sample: if the box's own font has it, opening the list
    // needs no further font and the test would have nothing to observe.
    if (QRawFont::fromFont(combo->font()).supportsCharacter(U'简'))
        GTEST_SKIP() << "the box's own font draws Chinese";
    if (QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty())
        GTEST_SKIP() << "no Chinese font installed";
    // Taken after the font queries above, so a file they may have mapped is not credited to the
    // popup.
    const std::set<std::string> before = mappedFontFiles();

    combo->showPopup();
    // The list's font is needed once its rows are measured and drawn, so the second snapshot waits
    // until the popup is on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(combo->view()->window()));
    settle();
    const std::set<std::string> after = mappedFontFiles();
    EXPECT_GT(after.size(), before.size()) << "the Chinese name's font, loaded for the list";
    for (int row = 0; row < combo->count(); ++row) {
        const QString name = combo->itemText(row);
        // A row narrower than the advance of its text would cut the name off.
        const QRect shown = combo->view()->visualRect(combo->model()->index(row, 0));
        EXPECT_GE(shown.width(), combo->view()->fontMetrics().horizontalAdvance(name)) << name.toStdString();
    }
    combo->hidePopup();
}

TEST_F(LanguageSwitchTest, ChoosingALanguageRetranslatesTheWindowAndStoresTheId)
{
    EXPECT_EQ(labelText(*window, "no_device_title"), QStringLiteral("No mouse connected"));
    EXPECT_NE(config().find("lanId=2"), std::string::npos) << "the first start stores the chosen id";
    // The page may have refreshed during start-up already, so the check further down looks for
    // growth, not for a fixed count.
    const int refreshesBefore = page.refreshes;

    auto* combo = widget<QComboBox>("combo_lan");
    ASSERT_NE(combo, nullptr);
    // Row 0 stands for id 1. The checks that follow take texts of different kinds: a label, a
    // check box, a button, the window title and an accessible name, the last two of which a
    // refresh of visible labels alone would miss.
    combo->setCurrentIndex(0);
    settle();
    EXPECT_EQ(labelText(*window, "no_device_title"), QStringLiteral("未连接鼠标"));
    EXPECT_EQ(widget<QCheckBox>("check_startup")->text(), QStringLiteral("登录时自动启动"));
    EXPECT_EQ(widget<QPushButton>("option_device_5")->text(), QStringLiteral("鼠标"));
    EXPECT_EQ(window->widget()->windowTitle(), QStringLiteral("Kestrova 游戏鼠标"));
    EXPECT_EQ(widget<QPushButton>("exit_btn")->accessibleName(), QStringLiteral("关闭（程序继续在系统托盘中运行）"));
    EXPECT_NE(config().find("lanId=1"), std::string::npos) << config();
    EXPECT_GT(page.refreshes, refreshesBefore) << "the page rebuilds the texts it composes";

    // The About window's choices arrive as ids; each of the four is a language of its own.
    const std::tuple<int, const char*, QString> fromAbout[] = {
        {3, "lan/TR.xml", QStringLiteral("Bağlı fare yok")},
        {4, "lan/YUENAN.xml", QStringLiteral("Chưa kết nối chuột")},
    };
    for (const auto& [id, file, title] : fromAbout) {
        // This change does not come from the combo box, so the box has to follow it: id 3 must
        // select row 2.
        program->post(message::SetLanguage{id});
        settle();
        EXPECT_EQ(resources.languageFile(), QLatin1String(file));
        EXPECT_EQ(labelText(*window, "no_device_title"), title);
        EXPECT_EQ(combo->currentIndex(), id - 1);
        EXPECT_EQ(program->settings().languageId, id);
        EXPECT_NE(config().find("lanId=" + std::to_string(id)), std::string::npos) << config();
    }
    ASSERT_EQ(combo->count(), 4);
    // The loop ends on id 4, which is row 3. Setting the row a combo box already has signals no
    // change, so the test moves to English before it chooses Vietnamese by hand.
    combo->setCurrentIndex(1);
    settle();
    ASSERT_EQ(resources.languageFile(), QStringLiteral("lan/EN.xml"));
    combo->setCurrentIndex(3);
    settle();
    EXPECT_EQ(resources.languageFile(), QStringLiteral("lan/YUENAN.xml")) << "Vietnamese from the main window";
}

TEST_F(LanguageSwitchTest, AnUnknownLanguageIdShowsEnglish)
{
    // Chinese comes first, so that English afterwards proves the fallback and is not just the
    // language from the start.
    program->post(message::SetLanguage{1});
    settle();
    ASSERT_EQ(labelText(*window, "no_device_title"), QStringLiteral("未连接鼠标"));
    program->post(message::SetLanguage{9});
    settle();
    EXPECT_EQ(labelText(*window, "no_device_title"), QStringLiteral("No mouse connected"));
    // The fallback affects what is shown; the unknown id itself is kept in the settings and in the
    // file.
    EXPECT_EQ(program->settings().languageId, 9);
    EXPECT_NE(config().find("lanId=9"), std::string::npos);
}

// --- every key used is in every language ---

const char* const kLanguageFiles[] = {"lan/EN.xml", "lan/CN.xml", "lan/TR.xml", "lan/YUENAN.xml"};

// Reports an unreadable file or a repeated key as a non-fatal failure and still returns what was
// read, so the caller's own checks go on.
ui::LanguageTexts languageTexts(const char* file)
{
    ui::LanguageFile read = ui::readLanguageFile(skinFolder() + '/' + QLatin1String(file));
    EXPECT_TRUE(read.status.ok()) << read.status.error().toStdString();
    // A second copy of a key is never shown, so whatever it was meant to say is lost.
    for (const std::string& key : read.repeatedKeys)
        ADD_FAILURE() << file << " gives " << key << " twice";
    return read.texts;
}

// Keys named by the skins: the key properties of Designer files, item keys of combo boxes, and
// the textkey attributes of menus.
std::set<std::string> skinKeys()
{
    static const QStringList keyProperties{"textkey", "tooltipkey", "accessiblekey", "titlekey"};
    std::set<std::string> keys;
    QDirIterator it(skinFolder(), {QStringLiteral("*.xml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The language files hold the texts the keys are checked against, so they must not count
        // as users of keys.
        if (path.contains(QLatin1String("/lan/")))
            continue;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        QXmlStreamReader xml(&file);
        // A combo box's items sit beside its properties, one level below the widget; layout
        // items further on are not its items.
        int depth = 0;
        // The value -1 means that no combo box with item keys is open. If the combo's widget is at
        // depth 3, its itemkeys property sets this to 4, and its item elements, being siblings of
        // that property, are at depth 4 too.
        int itemDepth = -1;
        while (!xml.atEnd()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            // The decrement runs for end elements alone, thanks to the short circuit. With
            // itemDepth 4, closing the property takes depth to 3, and 3 < 3 keeps the state;
            // closing the widget takes it to 2, and 2 < 3 resets it.
            if (token == QXmlStreamReader::EndElement && --depth < itemDepth - 1)
                itemDepth = -1; // the combo box ended
            if (token != QXmlStreamReader::StartElement)
                continue;
            ++depth;
            const QString name = xml.attributes().value(QLatin1String("name")).toString();
            if (const auto key = xml.attributes().value(QLatin1String("textkey")); !key.isEmpty())
                keys.insert(key.toString().toStdString());
            if (xml.name() == QLatin1String("property") && name == QLatin1String("itemkeys"))
                itemDepth = depth;
            const bool keyProperty = xml.name() == QLatin1String("property") && keyProperties.contains(name);
            const bool keyItem = depth == itemDepth && xml.name() == QLatin1String("item");
            if (keyProperty || keyItem) {
                // Down to the text: elements passed on the way are counted, the string itself is
                // read whole.
                while (xml.readNext() != QXmlStreamReader::Invalid &&
                       !(xml.isStartElement() && xml.name() == QLatin1String("string")))
                    depth += xml.isStartElement() ? 1 : xml.isEndElement() ? -1 : 0;
                // readElementText() also consumes the closing string tag, so that element is left
                // out of depth on both sides. For an item at depth 4 holding a property, the
                // search above raises depth to 5; the main loop then sees the property and the
                // item close and gets back to 3.
                keys.insert(xml.readElementText().toStdString());
            }
        }
        // A skin that breaks off halfway would yield too few keys and make the check weaker
        // unnoticed.
        EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    }
    return keys;
}

// Keys written in the program's sources ("charging_text", u"charging_text"), in every folder.
std::set<std::string> sourceKeys()
{
    // The pattern itself contains a parenthesis followed by a quote, which would end a plain raw
    // string, hence the re delimiter. It takes whole lower-case literals ending in _text; a name
    // such as key_Enter does not match and comes in through tableKeys().
    static const QRegularExpression literal(QStringLiteral(R"re(u?"([a-z][a-z0-9_]*_text)")re"));
    std::set<std::string> keys;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(KESTROVA_SOURCE_DIR "/src")) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".cpp" && extension != ".h")
            continue;
        const QString text = QString::fromStdString(readText(entry.path()));
        for (const QRegularExpressionMatch& m : literal.globalMatch(text))
            keys.insert(m.captured(1).toStdString());
    }
    return keys;
}

// Keys the core's tables hand out: button function labels and key names.
std::set<std::string> tableKeys()
{
    std::set<std::string> keys;
    for (const ButtonFunction& f : buttonFunctionTable())
        if (!f.textKey.empty())
            keys.insert(std::string(f.textKey));
    const UsKeyboardLayout layout;
    // The counter is wider than a byte so that it can reach 256 and end the loop; the cast below
    // then fits the values 0 to 255.
    for (unsigned code = 0; code < 256; ++code) {
        // A code is looked up in both numberings, since the two tables may name different keys;
        // the set merges what they share.
        for (const KeyName& name :
             {UsageToKeyName(static_cast<std::uint8_t>(code), layout), VirtualKeyToKeyName(code, layout)})
            if (name.kind == KeyName::Kind::TextKey && !name.textKey.empty())
                keys.insert(name.textKey);
    }
    return keys;
}

TEST(LanguageFiles, HoldEveryKeyTheProgramAndItsSkinsUse)
{
    std::set<std::string> used = skinKeys();
    // These fatal checks look for known keys from each source. Without them, a collector that
    // found nothing would let the test pass, as there would be no key to miss.
    ASSERT_TRUE(used.count("no_device_hint_text") && used.count("exit_text")) << "the skins were read";
    ASSERT_TRUE(used.count("light_mode_11_text")) << "and their combo boxes' items";
    const std::set<std::string> fromSources = sourceKeys();
    ASSERT_TRUE(fromSources.count("charging_text") && fromSources.count("mouse_name_text"));
    used.insert(fromSources.begin(), fromSources.end());
    const std::set<std::string> fromTables = tableKeys();
    ASSERT_TRUE(fromTables.count("key_Enter") && fromTables.count("left_click_text"));
    used.insert(fromTables.begin(), fromTables.end());

    for (const char* file : kLanguageFiles) {
        const ui::LanguageTexts texts = languageTexts(file);
        // An empty text counts as lacking. Failures are not fatal, so one run lists the gaps of
        // the four files together, and count() goes first because at() throws on an unknown key.
        for (const std::string& key : used)
            EXPECT_TRUE(texts.count(key) && !texts.at(key).isEmpty()) << file << " lacks " << key;
    }
}

TEST(LanguageFiles, AreTranslationsNotCopiesOfTheEnglishTexts)
{
    const ui::LanguageTexts english = languageTexts("lan/EN.xml");
    for (const char* file : {"lan/CN.xml", "lan/TR.xml", "lan/YUENAN.xml"}) {
        const ui::LanguageTexts texts = languageTexts(file);
        EXPECT_EQ(texts.size(), english.size()) << file << " has other keys than the English file";
        std::size_t same = 0;
        std::size_t words = 0;
        for (const auto& [key, text] : english) {
            // Key caps and modifier names read the same everywhere; sentences must not.
            if (!text.contains(u' ') || key.rfind("key_", 0) == 0)
                continue;
            ++words;
            // A key absent from the translation is not counted as a copy; the size comparison
            // above is there for that.
            if (const auto found = texts.find(key); found != texts.end() && found->second == text)
                ++same;
        }
        // The share below means something only with enough sentences to judge.
        EXPECT_GT(words, 40u);
        // Fewer than one text in twenty may equal the English one. Of 60 sentences, 2 copies pass
        // (40 < 60), while 3 fail (60 < 60 is false).
        EXPECT_LT(same * 20, words) << file << ": " << same << " of " << words << " texts are the English ones";
    }
}

} // namespace
} // namespace kestrova::test
