// The page view as the listeners and the worker use it: calls from any thread are queued to the
// UI thread in order and act on the main skin's controls by name; controls the skin does not
// have are skipped; a window that comes later shows what was called while there was none.

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>

#include <thread>

#include "shell/queued_page_view.h"
#include "shell/window_page_controls.h"
#include "ui/message_pump.h"
#include "shell_test_support.h"

namespace kestrova::test {
namespace {

// Drives a QueuedPageView against a real window built from main.xml and reads the outcome off its
// Qt widgets. A call on the view changes nothing by itself: it waits until settle() runs the
// posted events, and then WindowPageControls finds the control by name, while the three refresh
// calls end in CountingRefresh. The view gets its controls through a lambda that returns null
// while the fixture's attached flag is off, which is how a test plays the time before a window
// exists. After that, replay() brings the window up to date.
class MainSkinWindow final : public ui::WindowImplBase {
public:
    using WindowImplBase::WindowImplBase;
    std::string_view windowClassName() const override { return "TestMainWnd"; }
    QString skinFile() const override { return QStringLiteral("main.xml"); }
    std::vector<std::string> notified;

protected:
    void notify(const ui::Notification& n) override { notified.push_back(n.sender); }
};

class CountingRefresh final : public PageRefreshTarget {
public:
    int views = 0, modes = 0, lighting = 0;
    void refreshView() override { ++views; }
    void updateModeVisibility() override { ++modes; }
    void updateLightingSections() override { ++lighting; }
    void applyEnded(const ApplyResult&) override {}
};

// The order of the members matters. The window is built from resources, controls from the window's
// paint manager and refresh, and view from the pump and a lambda reading attached and controls.
// Destruction runs in reverse, so the view goes before everything it reaches.
class QueuedPageViewTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can use the window's
    // widget without checking it.
    void SetUp() override
    {
        ASSERT_TRUE(resources.loadLanguage(QStringLiteral("lan/EN.xml")).ok());
        ASSERT_TRUE(window.create(nullptr, ui::WindowStyle::Main).ok());
    }
    // Null when no child has both this name and the type W. Asking for QWidget matches by name
    // alone, as for check_startup, whose class does not matter here.
    template <class W>
    W* widget(const char* name)
    {
        return window.widget()->findChild<W*>(QLatin1String(name));
    }

    ui::ResourceManager resources{skinFolder()};
    MainSkinWindow window{resources};
    ui::MessagePump pump{{}};
    // Off: the program has no window, and the calls only leave their mark.
    bool attached = true;
    CountingRefresh refresh;
    WindowPageControls controls{window.paintManager(), refresh};
    QueuedPageView view{pump, [this]() -> PageControls* { return attached ? &controls : nullptr; }};
};

TEST_F(QueuedPageViewTest, CallsFromAnotherThreadReachTheControlsOnTheUiThreadInOrder)
{
    std::thread worker([this] {
        view.setControlVisible("ms_5_BLE", true);
        view.setControlEnabled("check_startup", false);
        view.setControlEnabled("ms_5_apply_btn", false); // not in this skin
        view.setControlText("ms_5_label_power", u"57%", false);
        view.setProgressValue("ms_5_progress_power", 57);
        view.selectOptionSilently("option_device_5");
        view.selectTabPage("device_tab_switch", 5);
        view.setControlText("ms_5_placeholder", u"charging_text", true);
        view.setControlText("ms_5_slider_dpi_1", u"800", false); // not in this skin
        view.refreshView();
        view.updateModeVisibility();
        view.updateLightingSections();
    });
    // join() waits without running this thread's events, so all twelve calls are made but still
    // queued when the next two expectations look.
    worker.join();
    // isHidden() tells the label's own state. isVisible() would also need every parent to be
    // shown, and the fixture only creates the window.
    EXPECT_TRUE(widget<QLabel>("ms_5_BLE")->isHidden()) << "nothing happens on the calling thread";
    EXPECT_TRUE(widget<QWidget>("check_startup")->isEnabled());

    settle();
    EXPECT_FALSE(widget<QLabel>("ms_5_BLE")->isHidden());
    EXPECT_FALSE(widget<QWidget>("check_startup")->isEnabled());
    EXPECT_EQ(widget<QLabel>("ms_5_label_power")->text(), QStringLiteral("57%"));
    EXPECT_EQ(widget<QProgressBar>("ms_5_progress_power")->value(), 57);
    EXPECT_TRUE(widget<QPushButton>("option_device_5")->isChecked());
    EXPECT_EQ(widget<QStackedWidget>("device_tab_switch")->currentIndex(), 5);
    EXPECT_EQ(widget<QLabel>("ms_5_placeholder")->text(), QStringLiteral("Charging"));
    EXPECT_EQ(refresh.views + refresh.modes + refresh.lighting, 3);
    EXPECT_TRUE(window.notified.empty()) << "silent selections send nothing";
}

TEST_F(QueuedPageViewTest, ResourceTextsFollowTheLanguageAndPlainTextsDoNot)
{
    // Both labels get the same string, so only the last argument decides: with true it is a key
    // looked up in the language file, with false it is the text itself.
    view.setControlText("ms_5_placeholder", u"charging_text", true);
    view.setControlText("ms_5_label_power", u"charging_text", false);
    settle();
    ASSERT_TRUE(resources.loadLanguage(QStringLiteral("lan/CN.xml")).ok());
    resources.reloadText();
    EXPECT_EQ(widget<QLabel>("ms_5_placeholder")->text(), QStringLiteral("充电中"));
    EXPECT_EQ(widget<QLabel>("ms_5_label_power")->text(), QStringLiteral("charging_text"));
}

TEST_F(QueuedPageViewTest, DeselectingTheMouseTabClearsIt)
{
    view.selectOptionSilently("option_device_5");
    view.deselectOption("option_device_5");
    view.deselectOption("option_device_6"); // not selected: nothing
    settle();
    EXPECT_FALSE(widget<QPushButton>("option_device_5")->isChecked());
}

TEST_F(QueuedPageViewTest, AWindowThatComesLaterShowsTheLastCallOfEachControl)
{
    // Several calls here override earlier ones: 40% then 57%, tab 5 then tab 0, selected then
    // deselected. Only the later of each pair may show after the replay.
    attached = false;
    view.setControlText("ms_5_label_power", u"40%", false);
    view.setControlVisible("ms_5_BLE", true);
    view.refreshView();
    view.setControlText("ms_5_label_power", u"57%", false);
    view.setProgressValue("ms_5_progress_power", 57);
    view.selectOptionSilently("option_device_5");
    view.selectTabPage("device_tab_switch", 5);
    view.deselectOption("option_device_5");
    view.selectTabPage("device_tab_switch", 0);
    // Runs the queued calls while there are still no controls. Left pending, they could act once
    // attached is on, and the replay would not be what is tested.
    settle();
    EXPECT_TRUE(widget<QLabel>("ms_5_BLE")->isHidden()) << "no window: nothing acts";
    EXPECT_EQ(refresh.views, 0);

    attached = true;
    // No settle() follows, so the replay has to act before it returns.
    view.replay();
    EXPECT_FALSE(widget<QLabel>("ms_5_BLE")->isHidden());
    EXPECT_EQ(widget<QLabel>("ms_5_label_power")->text(), QStringLiteral("57%"));
    EXPECT_EQ(widget<QProgressBar>("ms_5_progress_power")->value(), 57);
    EXPECT_FALSE(widget<QPushButton>("option_device_5")->isChecked()) << "the deselection came last";
    EXPECT_EQ(widget<QStackedWidget>("device_tab_switch")->currentIndex(), 0);
    EXPECT_EQ(refresh.views, 1) << "the refresh is repeated once, not once per call before it";
}

} // namespace
} // namespace kestrova::test
