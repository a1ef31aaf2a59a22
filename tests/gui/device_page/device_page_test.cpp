// The device page driven through the notifications a user's actions cause, against the virtual
// mouse: what the record holds, what the controls show and what reached the mouse.

#include <algorithm>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <fstream>

#include "device_page_rig.h"
#include "profiles/profile_defaults.h"
#include "profiles/profile_file.h"
#include "profiles/profile_store.h"
#include "protocol/byte_io.h"
#include "ui/list_control.h"
#include "support/disk_store_files.h"

namespace kestrova::test {
namespace {

using ::testing::ElementsAre;

using DevicePageTest = DevicePageFixture;

// One typed text and what must come of it: the value kept in the record, which counts in steps of
// 50 DPI, and the DPI the field then shows. For example 24 in the record stands for 1200 DPI.
struct DpiEditCase {
    const char* typed;
    int stageValue;
    const char* shown;
};

// Leaving the field is what takes the text over. The number is divided by 50, dropping the
// remainder, and held between 1 and 520: 1234 gives 24 and is rewritten as 1200, 25 is raised to 1
// (50 DPI), 30000 is cut to 520 (26000 DPI), and an empty field counts as the lowest value.
TEST_F(DevicePageTest, ADpiTypedIsHeldInRangeAndWaitsForAnApplyButton)
{
    const std::string before = mouseState();
    for (const DpiEditCase& c : {DpiEditCase{"25", 1, "50"}, DpiEditCase{"30000", 520, "26000"},
                                 DpiEditCase{"1234", 24, "1200"}, DpiEditCase{"", 1, "50"}}) {
        SCOPED_TRACE(c.typed);
        widget<QLineEdit>("ms_5_edit_dpi_3")->setText(QString::fromLatin1(c.typed));
        send("ms_5_edit_dpi_3", ControlEvent::KillFocus);
        EXPECT_EQ(selected().dpiValue[2], c.stageValue);
        EXPECT_EQ(widget<QSlider>("ms_5_slider_dpi_3")->value(), c.stageValue);
        EXPECT_EQ(text("ms_5_edit_dpi_3"), QLatin1String(c.shown));
    }
    // Anything posted by mistake gets the time to reach the mouse here, so an unchanged state
    // really means that nothing was sent.
    idle();
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(recorder->log().empty()) << recorder->log().front();
    EXPECT_EQ(mouseState(), before) << "nothing is sent before an apply button";

    send("ms_5_btn_apply_dpi", ControlEvent::Click);
    idle();
    EXPECT_THAT(recorder->log(), ElementsAre("apply"));
    // The last case in the loop left stage 3 at 1, which is 50 DPI.
    EXPECT_EQ(stage(3).dpi, 50);
}

TEST_F(DevicePageTest, EachStageShowsWhetherItIsInTheCycleAndTheBoxPutsItThere)
{
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(widget<QCheckBox>(("ms_5_check_dpi_cycle_" + std::to_string(n)).c_str())->isChecked(),
                  selected().stageEnabled[static_cast<std::size_t>(n - 1)] == 1)
            << "stage " << n;
    // The click under test must put the stage into the cycle, so a stage that is already in is
    // taken out first and the apply this causes is cleared from the log.
    auto* box = widget<QCheckBox>("ms_5_check_dpi_cycle_7");
    if (box->isChecked()) {
        box->click();
        idle();
        ASSERT_FALSE(stage(7).enabled);
        recorder->clear();
    }
    box->click();
    idle();
    EXPECT_THAT(recorder->log(), ElementsAre("apply"));
    EXPECT_TRUE(stage(7).enabled);
    EXPECT_GT(stage(7).dpi, 0) << "a stage at 0 DPI comes into the cycle at the lowest value";
    EXPECT_EQ(selected().stageEnabled[6], 1);
}

TEST_F(DevicePageTest, TheLastStageInTheCycleStaysInIt)
{
    // Going from 8 down to 1 leaves stage 1 as the last one in the cycle when its box is clicked.
    // That click must not take it out, and the box has to end up ticked again.
    for (int n = 8; n >= 1; --n) {
        auto* box = widget<QCheckBox>(("ms_5_check_dpi_cycle_" + std::to_string(n)).c_str());
        if (box->isChecked())
            box->click();
    }
    idle();
    // selected() returns a copy, so the array is kept in a local: begin() and end() taken from two
    // separate calls would belong to different arrays.
    const auto enabled = selected().stageEnabled;
    EXPECT_EQ(std::count(enabled.begin(), enabled.end(), 1), 1);
    EXPECT_TRUE(widget<QCheckBox>("ms_5_check_dpi_cycle_1")->isChecked()) << "the box shows it is still in";
}

// Real key events go to the field here, in place of the KillFocus notification used above. Return
// both takes the text over and sends it, with no apply button pressed.
TEST_F(DevicePageTest, EnterInADpiFieldSendsTheValueTyped)
{
    auto* edit = widget<QLineEdit>("ms_5_edit_dpi_2");
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("1600"));
    QTest::keyClick(edit, Qt::Key_Return);
    idle();
    EXPECT_THAT(recorder->log(), ElementsAre("apply"));
    EXPECT_EQ(stage(2).dpi, 1600);
}

// The page filters the text when it is told of a change: the letter is dropped from 12a3, and the
// caret belongs after the third digit so that typing goes on at the end.
TEST_F(DevicePageTest, ADpiEditKeepsOnlyDigitsWithTheCaretAtTheEnd)
{
    auto* edit = widget<QLineEdit>("ms_5_edit_dpi_1");
    edit->setText(QStringLiteral("12a3"));
    send("ms_5_edit_dpi_1", ControlEvent::TextChanged);
    EXPECT_EQ(edit->text(), QStringLiteral("123"));
    EXPECT_EQ(edit->cursorPosition(), 3);
}

TEST_F(DevicePageTest, ASliderBurstGivesOneApplyHalfASecondAfterTheLastMove)
{
    // The speed goes out as 9 minus the value.
    for (int value : {3, 5, 7})
        widget<QSlider>("ms_5_slider_breathspeed")->setValue(value); // notifies like a drag
    // Each move stops the waiting timer and starts a new one of 500 ms, so three moves leave three
    // pairs in the log and no apply among them.
    EXPECT_THAT(recorder->log(), ElementsAre("kill DeferredApply", "set DeferredApply 500", "kill DeferredApply", "set DeferredApply 500", "kill DeferredApply",
                                           "set DeferredApply 500"));
    EXPECT_EQ(selected().breathSpeed, 7);
    idle();
    // The record already holds 7 while the mouse still has its earlier speed. The wait before this
    // rules out that a request was merely still under way.
    EXPECT_EQ(mouse().lighting.speed, 3);

    recorder->clear();
    // The test calls the timer's handler itself instead of waiting for the half second. The
    // handler first stops the timer, then posts a single apply with the last value: 9 - 7 = 2.
    program->onTimer(TimerId::DeferredApply);
    idle();
    EXPECT_THAT(recorder->log(), ElementsAre("kill DeferredApply", "apply"));
    EXPECT_EQ(mouse().lighting.speed, 2);
}

TEST_F(DevicePageTest, ATimerSliderRewritesItsLabel)
{
    // The sliders are built when their section first opens; before that widget() finds none and
    // returns null.
    openEverySection();
    widget<QSlider>("ms_5_slider_light_off")->setValue(4);
    EXPECT_EQ(text("ms_5_label_light_off"), QStringLiteral("Lighting off after 120 seconds"));
    widget<QSlider>("ms_5_slider_sleep_timer")->setValue(6);
    EXPECT_EQ(text("ms_5_label_sleep_timer"), QStringLiteral("Sleep after 6 minutes"));
    // The debounce label shows twice the slider's value, so 4 reads as 8 ms.
    widget<QSlider>("ms_5_slider_key_debounce")->setValue(4);
    EXPECT_EQ(text("ms_5_label_key_debounce"), QStringLiteral("8 ms"));
}

// A lighting mode, which is also its index in the combo box, and which of the three control groups
// must show for it.
struct LightingCase {
    int mode;
    bool brightness;
    bool speed;
    bool colour;
};

TEST_F(DevicePageTest, TheLightingModeShowsTheSectionsItUsesAndIsSent200MsLater)
{
    // The order makes every group both appear and disappear along the way, so a group left over
    // from the mode before would be noticed.
    for (const LightingCase& c : {LightingCase{2, false, true, true}, LightingCase{5, true, false, false},
                                  LightingCase{0, false, false, false}, LightingCase{1, true, false, true},
                                  LightingCase{7, false, true, false}}) {
        SCOPED_TRACE(c.mode);
        recorder->clear();
        ui::Combo(pm().findControl("ms_5_combo_light")).select(c.mode, ui::Notify::Yes);
        EXPECT_EQ(selected().lightMode, c.mode);
        EXPECT_EQ(!widget<QWidget>("ms_5_ver_brightness")->isHidden(), c.brightness);
        EXPECT_EQ(!widget<QWidget>("ms_5_ver_breathspeed")->isHidden(), c.speed);
        EXPECT_EQ(!widget<QWidget>("ms_5_hor_light_color")->isHidden(), c.colour);
        EXPECT_THAT(recorder->log(), ElementsAre("kill DeferredApply", "set DeferredApply 200"));
    }
    // No timer ran during the loop, so this one apply carries only the mode chosen last, 7.
    program->onTimer(TimerId::DeferredApply);
    idle();
    EXPECT_EQ(mouse().lighting.mode, 7);
}

TEST_F(DevicePageTest, ALowerSectionOpensAndTheColumnScrollsToItsEnd)
{
    ASSERT_FALSE(shown("ms_5_hor_lift_of_distance"));
    ui::CheckBox(pm().findControl("ms_5_check_lift_of_distance")).setChecked(true, ui::Notify::Yes);
    // Looked up only after opening, because the section is not built before. Closing hides the
    // widget without destroying it, so the pointer still serves below.
    auto* section = widget<QWidget>("ms_5_hor_lift_of_distance");
    ASSERT_NE(section, nullptr);
    EXPECT_FALSE(section->isHidden());
    EXPECT_THAT(recorder->log(), ElementsAre("set SettingsScroll 10"));
    recorder->clear();
    ui::CheckBox(pm().findControl("ms_5_check_lift_of_distance")).setChecked(false, ui::Notify::Yes);
    EXPECT_TRUE(section->isHidden());
    EXPECT_TRUE(recorder->log().empty()) << "closing does not scroll";
}

TEST_F(DevicePageTest, ImportingOneFileThreeTimesNamesTheCopiesApartAndSendsTheLast)
{
    const std::filesystem::path file = dir / "P1.pro";
    ProfileConfig record = defaultProfile(u"P1");
    // 20 steps of 50 DPI: this is the 1000 DPI expected on the mouse's stage 1 at the end.
    record.dpiValue[0] = 20;
    ASSERT_TRUE(writeProfileFile(test::diskFiles(), file, record));
    chosenFile = file;
    for (int i = 0; i < 3; ++i) {
        send("ms_5_profile_import_btn", ControlEvent::Click);
        idle();
    }
    ui::List list(pm().findControl("ms_5_list_profile"));
    // The profile the program started with is in row 0 and the three copies follow it. The import
    // selects each new copy, which is why every round sends one apply.
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(list.rowText(1), QStringLiteral("P1"));
    EXPECT_EQ(list.rowText(2), QStringLiteral("P1_1"));
    EXPECT_EQ(list.rowText(3), QStringLiteral("P1_2"));
    EXPECT_EQ(list.currentIndex(), 3);
    EXPECT_EQ(wideText(selected().profileName), u"P1_2");
    EXPECT_THAT(recorder->log(), ElementsAre("apply", "apply", "apply"));
    EXPECT_EQ(stage(1).dpi, 1000);
    EXPECT_TRUE(asked.empty());

    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the import reads it.
    std::ofstream(dir / "broken.pro") << "not a profile";
    chosenFile = dir / "broken.pro";
    recorder->clear();
    send("ms_5_profile_import_btn", ControlEvent::Click);
    EXPECT_THAT(asked, ElementsAre("warning_title_text import_fail_text"));
    EXPECT_EQ(list.count(), 4);
    EXPECT_TRUE(recorder->log().empty());
}

// The desktop the session names, set before the window is built.
struct DesktopCase {
    const char* desktop;
    const char* started; // what a click starts; empty: the button is left out
};
// GoogleTest finds this by overload when it prints the parameter. The quotes keep an empty desktop
// name visible.
void PrintTo(const DesktopCase& c, std::ostream* os) { *os << '"' << c.desktop << '"'; }

// The page reads the desktop while it is being built, so the variable has to be set in
// prepareData(), which SetUp() calls before it creates the program.
class MouseSettingsButtonTest : public DevicePageFixture, public ::testing::WithParamInterface<DesktopCase> {
protected:
    void prepareData() override
    {
        saved_ = qgetenv("XDG_CURRENT_DESKTOP");
        qputenv("XDG_CURRENT_DESKTOP", GetParam().desktop);
    }
    void TearDown() override
    {
        DevicePageFixture::TearDown();
        // The environment belongs to the whole process, so tests that run later would otherwise
        // see this case's desktop.
        qputenv("XDG_CURRENT_DESKTOP", saved_);
    }

private:
    QByteArray saved_;
};

TEST_P(MouseSettingsButtonTest, ShowsOnlyWhereTheDesktopHasMouseSettingsAndStartsThem)
{
    const DesktopCase& c = GetParam();
    auto* button = widget<QPushButton>("ms_5_btn_mouse_attribute");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->isVisibleTo(window->widget()), *c.started != '\0');
    // The notification goes straight to the control whether it shows or not, so this also checks
    // that a button left out starts nothing.
    send("ms_5_btn_mouse_attribute", ControlEvent::Click);
    if (*c.started)
        EXPECT_THAT(started, ElementsAre(c.started));
    else
        EXPECT_TRUE(started.empty());
    EXPECT_TRUE(asked.empty());
}

// The variable may list several names separated by colons; ubuntu:GNOME has to be recognised by
// its GNOME part.
INSTANTIATE_TEST_SUITE_P(Desktops, MouseSettingsButtonTest,
                         ::testing::Values(DesktopCase{"ubuntu:GNOME", "gnome-control-center mouse"},
                                           DesktopCase{"KDE", "kcmshell6 kcm_mouse"}, DesktopCase{"sway", ""},
                                           DesktopCase{"", ""}));

// KDE's settings, with neither of its programs installed: the click says why nothing opens.
TEST_F(DevicePageTest, AMouseSettingsProgramThatIsNotInstalledIsToldOf)
{
    const QByteArray saved = qgetenv("XDG_CURRENT_DESKTOP");
    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    // The page reads the desktop once, when it is built: a second window here.
    PageDialogs dialogs = page->dialogs();
    // Declared before the second program, whose page holds a lambda that refers to it, so that it
    // outlives that page.
    std::vector<std::string> tried;
    // Only this copy of the dialogs is changed: every start is noted and reported as failed, while
    // ask still writes to the fixture's list.
    dialogs.startDetached = [&tried](const QString& command, const QStringList&) {
        tried.push_back(command.toStdString());
        return false;
    };
    // The second program shares the settings, the virtual mouse and the folder with the fixture's
    // own.
    ProgramRuntime other(resources, ProgramParts{settings, *backend, dir.path(), "en_US.UTF-8", "", [] {}, [](const QString&) {},
                                                 nullptr, &backend->simulation()->clock()});
    ASSERT_TRUE(other.start().ok());
    qputenv("XDG_CURRENT_DESKTOP", saved);
    other.devicePage()->setDialogs(std::move(dialogs));
    ui::PaintManager& otherControls = other.window()->paintManager();
    // The fixture's send() would reach the first window, so the click goes through the second
    // window's paint manager.
    otherControls.send(otherControls.findControl("ms_5_btn_mouse_attribute").widget(), ControlEvent::Click);
    // Both programs are tried in this order, and the user is told once, after the second has
    // failed too.
    EXPECT_THAT(tried, ElementsAre("kcmshell6", "systemsettings"));
    EXPECT_THAT(asked, ElementsAre("warning_title_text mouse_settings_missing_text"));
    // TearDown() shuts down only the fixture's program, so this one is shut down here.
    other.shutdown();
}

// Three stored profiles with the third one selected.
class StoredProfilesTest : public DevicePageFixture {
protected:
    // Writes the store into the folder the program is then given, so that it starts with these
    // profiles. The selection is made before save() so that it is stored with them.
    void prepareData() override
    {
        ProfileStore store(test::diskFiles(), ProfileStore::filePathIn(test::diskFiles(), dir.path()));
        store.load(resources);
        setWideText(store.profile(0).profileName, std::u16string_view(u"Work"));
        store.profile(0).dpiValue[0] = 20;
        store.appendProfile(defaultProfile(u"Game"));
        ProfileConfig third = defaultProfile(u"Night");
        third.lightBrightness = 2;
        store.appendProfile(third);
        ASSERT_TRUE(store.selectProfile(2));
        ASSERT_TRUE(store.save());
    }
};

TEST_F(StoredProfilesTest, TheStoredSelectionShowsSilentlyAndTheUsersFirstChoiceTakesEffect)
{
    ui::List list(pm().findControl("ms_5_list_profile"));
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.rowText(2), QStringLiteral("Night"));
    EXPECT_EQ(list.currentIndex(), 2);
    EXPECT_EQ(widget<QSlider>("ms_5_slider_brightness")->value(), 2);

    // Choosing the entry already shown must not send the profile again.
    send("ms_5_list_profile", ControlEvent::ItemSelect, ui::ItemChange{2}); // the entry already shown
    EXPECT_TRUE(recorder->log().empty());

    list.select(0, ui::Notify::Yes);
    idle();
    EXPECT_EQ(wideText(selected().profileName), u"Work");
    EXPECT_THAT(recorder->log(), ElementsAre("apply"));
    // The brightness moves from Night's 2 to Work's own value, which shows that the controls were
    // refilled and not only the record switched.
    EXPECT_EQ(widget<QSlider>("ms_5_slider_brightness")->value(), 8);
    EXPECT_EQ(text("ms_5_edit_dpi_1"), QStringLiteral("1000"));
    EXPECT_EQ(stage(1).dpi, 1000);
}

} // namespace
} // namespace kestrova::test
