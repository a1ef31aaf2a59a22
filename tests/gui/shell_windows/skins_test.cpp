// The shell's skins as a user with a screen reader or a keyboard meets them, and what the
// program makes of its command line.

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QStackedWidget>

#include "shell/program_options.h"
#include "shell_test_support.h"

namespace kestrova::test {
namespace {

// Loads the real skin files into windows and checks what assistive technology and the keyboard
// depend on: accessible names in both languages, and tab focus on the main window's controls. One
// window class serves all four skins, because the skin's file name is handed to it and given back
// through skinFile(). The last test needs no window: it runs argument lists through
// parseProgramOptions and compares the result with a table.
class NamedSkinWindow final : public ui::WindowImplBase {
public:
    NamedSkinWindow(ui::ResourceManager& resources, QString skin) : WindowImplBase(resources), skin_(std::move(skin)) {}
    std::string_view windowClassName() const override { return "SkinWnd"; }
    QString skinFile() const override { return skin_; }

private:
    QString skin_;
};

TEST(ShellSkins, EveryControlHasAnAccessibleNameInEveryLanguage)
{
    for (const char* language : {"lan/EN.xml", "lan/CN.xml"}) {
        // A manager for each language, so no text of the first can stand in for one missing in the
        // second.
        ui::ResourceManager resources(skinFolder());
        ASSERT_TRUE(resources.loadLanguage(QLatin1String(language)).ok());
        for (const char* skin : {"main.xml", "about.xml", "msg.xml", "DPImsg.xml"}) {
            NamedSkinWindow window(resources, QLatin1String(skin));
            const ui::UiStatus created = window.create(nullptr, ui::WindowStyle::Dialog);
            ASSERT_TRUE(created.ok()) << created.error().toStdString();
            int controls = 0;
            for (QWidget* w : window.widget()->findChildren<QWidget*>()) {
                const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                                     qobject_cast<QLabel*>(w) || qobject_cast<QProgressBar*>(w) ||
                                     qobject_cast<QStackedWidget*>(w);
                // Qt names its own inner widgets with the prefix qt_, and the skin does not set
                // their texts.
                if (!control || w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
                    continue;
                ++controls;
                const QString name = w->accessibleName();
                EXPECT_FALSE(name.isEmpty()) << skin << ": " << w->objectName().toStdString();
                // A name such as "charging_text" would mean the key itself was put there instead
                // of its translation.
                EXPECT_FALSE(name.endsWith(QLatin1String("_text")))
                    << skin << ": " << w->objectName().toStdString() << " shows the key " << name.toStdString();
            }
            // Without this, a skin in which no control was found would pass with nothing checked.
            EXPECT_GT(controls, 0) << skin;
        }
    }
}

TEST(ShellSkins, TheMainWindowsButtonsTakeTheKeyboardFocus)
{
    ui::ResourceManager resources(skinFolder());
    NamedSkinWindow window(resources, QStringLiteral("main.xml"));
    ASSERT_TRUE(window.create(nullptr, ui::WindowStyle::Main).ok());
    for (const char* name : {"about_btn", "min_btn", "exit_btn", "btn_website", "combo_lan", "check_startup",
                             "option_device_5"}) {
        const QWidget* w = window.paintManager().findControl(name).widget();
        ASSERT_NE(w, nullptr) << name;
        // Tests one bit: StrongFocus contains TabFocus and passes, while ClickFocus or NoFocus
        // fails.
        EXPECT_TRUE(w->focusPolicy() & Qt::TabFocus) << name;
    }
}

TEST(ProgramOptions, OnlyTheProgramsOwnOptionsMeanSomething)
{
    // An empty simulate means no simulation was asked for, and refused means the parser has to
    // give an error text.
    struct Case {
        std::vector<std::string> args;
        std::optional<std::vector<Link>> simulate;
        bool refused;
        bool autostart = false;
    };
    // The near misses matter most. " -auto" with its leading space and "--simulatex" are ignored
    // without an error, while an unknown link after "--simulate=" is refused. A bare "--simulate"
    // gives one Receiver24, and "4k-a,4k-a" keeps both entries, so duplicates count as two links.
    const Case cases[] = {
        {{}, std::nullopt, false},
        {{"-auto"}, std::nullopt, false, true},
        {{" -auto", "--no-such-option", "-platform", "xcb"}, std::nullopt, false},
        {{"--simulate"}, std::vector{Link::Receiver24}, false},
        {{"-auto", "--simulate=cable,ble"}, std::vector{Link::Cable, Link::Bluetooth}, false, true},
        {{"--simulate=4k-a,4k-a"}, std::vector{Link::Receiver4kA, Link::Receiver4kA}, false},
        {{"--simulate=mouse"}, std::nullopt, true},
        {{"--simulatex"}, std::nullopt, false},
    };
    for (const Case& c : cases) {
        const ProgramOptions options = parseProgramOptions(c.args);
        const std::string shown = c.args.empty() ? "(none)" : c.args.back();
        EXPECT_EQ(options.simulate, c.simulate) << shown;
        EXPECT_EQ(!options.error.empty(), c.refused) << shown << ": " << options.error;
        EXPECT_EQ(options.autostart, c.autostart) << shown;
    }
    EXPECT_TRUE(parseProgramOptions(std::vector<std::string>{"--help"}).help);
}

} // namespace
} // namespace kestrova::test
