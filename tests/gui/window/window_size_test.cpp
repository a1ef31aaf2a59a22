// The main window at its smallest and at its first size on a full HD screen, in every language
// and with every connection up: nothing lies over anything else, nothing is cut, every text
// fits, and at the first size nothing needs scrolling; its maximise button; and where it opens
// when the screen it was left on is gone.

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <fstream>

#include "../device_page/device_page_rig.h"
#include "layout_overlap.h"
#include "shell/main_window_rules.h"
#include "ui/skin_properties.h"
#include "text_fit.h"

namespace kestrova::test {
namespace {

std::string joinedLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

class SmallestWindowTest : public DevicePageFixture {
protected:
    SmallestWindowTest()
        : DevicePageFixture({Link::Cable, Link::Receiver24, Link::Receiver4kA, Link::Receiver4kB,
                             Link::Bluetooth})
    {
    }
};

TEST_F(SmallestWindowTest, EveryLanguageHasRoomAtTheSmallestSize)
{
    QWidget& w = *window->widget();
    for (const int language : {1, 2, 3, 4}) {
        SCOPED_TRACE("language " + std::to_string(language));
        program->post(message::SetLanguage{language});
        settle();
        openEverySection();
        // Every chip at once, as many as the page can show (the virtual mouse reports through
        // one of two 4 kHz receivers).
        for (const char* chip : {"ms_5_wired", "ms_5_wireless", "ms_5_wireless_4k", "ms_5_wireless_4k_b", "ms_5_BLE"})
            pm().findControl(chip).setVisible(true);
        w.resize(300, 200); // as small as the window goes
        settle();
        EXPECT_EQ(w.size(), w.minimumSize());
        const std::vector<std::string> faults = layoutFaults(w);
        EXPECT_TRUE(faults.empty()) << joinedLines(faults);
        const std::vector<std::string> cut = textsThatDoNotFit(w);
        EXPECT_TRUE(cut.empty()) << joinedLines(cut);
    }
}

// The size the window first takes on a 1920 x 1080 screen (the skin's, within the work area
// beside a panel) shows the whole page, the mouse drawing included, in every language.
TEST_F(SmallestWindowTest, TheFirstSizeOnAFullHdScreenShowsTheWholePage)
{
    QWidget& w = *window->widget();
    auto* area = widget<QScrollArea>("ms_5_ver_setting");
    auto* drawing = widget<QWidget>("ms_5_mouse_view");
    ASSERT_NE(area, nullptr);
    ASSERT_NE(drawing, nullptr);
    const ui::LoadedSkin skin = resources.skins().load(QStringLiteral("main.xml"));
    ASSERT_TRUE(skin.root);
    const QSize wide = skin.root->property(ui::skin_property::kWideSize).toSize();
    const Extent first = mainWindowSize({skin.root->width(), skin.root->height()}, {wide.width(), wide.height()},
                                        {w.minimumWidth(), w.minimumHeight()}, {1920, 1040});
    EXPECT_GT(first.width, skin.root->width()) << "a full HD screen takes the wide size";
    for (const int language : {1, 2, 3, 4}) {
        SCOPED_TRACE("language " + std::to_string(language));
        window->post(message::SetLanguage{language});
        settle();
        w.resize(first.width, first.height);
        settle();
        EXPECT_EQ(area->verticalScrollBar()->maximum(), 0) << "the page scrolls";
        const QRect shown = area->viewport()->rect();
        EXPECT_TRUE(shown.contains(QRect(drawing->mapTo(area->viewport(), QPoint(0, 0)), drawing->size())))
            << "the mouse drawing is not wholly in view";
        const std::vector<std::string> faults = layoutFaults(w);
        EXPECT_TRUE(faults.empty()) << joinedLines(faults);
        const std::vector<std::string> cut = textsThatDoNotFit(w);
        EXPECT_TRUE(cut.empty()) << joinedLines(cut);
    }
}

TEST_F(SmallestWindowTest, TheMaximiseButtonSaysWhatItsNextClickDoes)
{
    auto* button = widget<QPushButton>("max_btn");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), QStringLiteral("Maximize"));
    button->click();
    settle();
    EXPECT_TRUE(window->widget()->isMaximized());
    EXPECT_EQ(button->toolTip(), QStringLiteral("Restore size"));
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Restore size"));
    button->click();
    settle();
    EXPECT_FALSE(window->widget()->isMaximized());
    EXPECT_EQ(button->toolTip(), QStringLiteral("Maximize"));
}

// The window was left maximised on a screen to the right that has since been unplugged.
class LeftOnAGoneScreenTest : public DevicePageFixture {
protected:
    void prepareData() override
    {
        std::ofstream(dir / "CONFIG.ini") << "[SETTING]\nlanId=2\nWindowX=2500\nWindowY=100\nWindowWidth=1100\n"
                                             "WindowHeight=800\nWindowMaximized=1\n";
    }
};

TEST_F(LeftOnAGoneScreenTest, TheWindowOpensMaximisedOnAScreenThatIsThereAndIsLeftThere)
{
    EXPECT_TRUE(window->widget()->isMaximized());
    // The window goes with the runtime.
    const QSize least(window->widget()->minimumWidth(), window->widget()->minimumHeight());
    program->shutdown();
    const SettingsFile config(dir / "CONFIG.ini");
    const int x = config.readInt(kWindowXKey), y = config.readInt(kWindowYKey);
    const int width = config.readInt(kWindowWidthKey), height = config.readInt(kWindowHeightKey);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(QPoint(x + width / 2, y + 10))) << "its title bar is on the screen: " << x << "," << y;
    EXPECT_GE(width, least.width());
    EXPECT_GE(height, least.height());
    EXPECT_EQ(config.readInt(kWindowMaximizedKey), 1);
    EXPECT_EQ(config.readInt(kLanguageIdKey), 2) << "the other settings stay";
}

} // namespace
} // namespace kestrova::test
