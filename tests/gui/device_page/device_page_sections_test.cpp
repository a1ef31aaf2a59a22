// The polling section by connection and the DPI reset, driven through the page against the
// virtual mouse on each kind of link.

#include <QLineEdit>
#include <QSlider>

#include <chrono>
#include <ostream>

#include "device_page_rig.h"
#include "profiles/profile_store.h"

namespace kestrova::test {
namespace {

using ::testing::ElementsAre;

struct PollingCase {
    const char* name;
    Link link;
    const char* openedRates; // the rows the polling header opens
    const char* otherRates;  // the rows that stay hidden
    const char* option;      // an option of the opened rows
    int ProfileConfig::*field;
    int stored;
    // The mouse's polling interval in ms after the choice; 0: settings reports do not go through
    // this link's receiver, and the mouse takes none.
    int reportedInterval;
    const char* indicator; // shown once a receiver has heard from the mouse; none for the cable
};

void PrintTo(const PollingCase& c, std::ostream* os) { *os << c.name; }

class PollingByConnectionTest : public DevicePageFixture, public ::testing::WithParamInterface<PollingCase> {
protected:
    PollingByConnectionTest() : DevicePageFixture({GetParam().link}) {}

    // A receiver counts as connected once the mouse's first battery report has come through it.
    void SetUp() override
    {
        DevicePageFixture::SetUp();
        if (HasFatalFailure() || !GetParam().indicator)
            return;
        backend->simulation()->clock().advance(std::chrono::milliseconds(2100));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(GetParam().indicator); }, 5000));
        idle();
        recorder->clear();
    }
};

TEST_P(PollingByConnectionTest, TheHeaderShowsCollapsedAndOpensTheRatesOfTheLink)
{
    const PollingCase& c = GetParam();
    EXPECT_TRUE(shown("ms_5_check_prate"));
    EXPECT_FALSE(ui::CheckBox(pm().findControl("ms_5_check_prate")).isChecked());
    EXPECT_TRUE(shown("ms_5_check_key_debounce"));
    EXPECT_FALSE(shown("ms_5_ver_prate"));
    EXPECT_FALSE(shown("ms_5_ver_prate_hs"));

    ui::CheckBox(pm().findControl("ms_5_check_prate")).setChecked(true, ui::Notify::Yes);
    EXPECT_TRUE(shown(c.openedRates));
    EXPECT_FALSE(shown(c.otherRates));
    EXPECT_TRUE(recorder->log().empty()) << "the polling section does not scroll the column";

    ui::Option(pm().findControl(c.option)).select(ui::Notify::Yes);
    idle();
    EXPECT_EQ(selected().*c.field, c.stored);
    EXPECT_THAT(recorder->log(), ElementsAre("apply"));
    if (c.reportedInterval != 0)
        EXPECT_EQ(mouse().pollingInterval, c.reportedInterval);
    else
        EXPECT_EQ(backend->simulation()->mouse().acceptedCount(), 0);

    ui::CheckBox(pm().findControl("ms_5_check_prate")).setChecked(false, ui::Notify::Yes);
    EXPECT_FALSE(shown(c.openedRates));
}

INSTANTIATE_TEST_SUITE_P(
    Links, PollingByConnectionTest,
    ::testing::Values(
        PollingCase{"Cable", Link::Cable, "ms_5_ver_prate", "ms_5_ver_prate_hs", "ms_5_btn_prate_1",
                    &ProfileConfig::pollingRate, 0, 8, nullptr},
        PollingCase{"Receiver24", Link::Receiver24, "ms_5_ver_prate", "ms_5_ver_prate_hs", "ms_5_btn_prate_2",
                    &ProfileConfig::pollingRate, 1, 4, "ms_5_wireless"},
        PollingCase{"Receiver4k", Link::Receiver4kA, "ms_5_ver_prate_hs", "ms_5_ver_prate", "ms_5_btn_prate_hs_5",
                    &ProfileConfig::highSpeedPollingRate, 4, 0, "ms_5_wireless_4k"}),
    [](const ::testing::TestParamInfo<PollingCase>& link) { return std::string(link.param.name); });

class BluetoothOnlyTest : public DevicePageFixture {
protected:
    BluetoothOnlyTest() : DevicePageFixture({Link::Bluetooth}) {}
};

TEST_F(BluetoothOnlyTest, NeitherPollingNorDebounceIsOffered)
{
    backend->simulation()->clock().advance(std::chrono::milliseconds(2100));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !widget<QWidget>("ms_5_BLE")->isHidden(); }, 5000));
    settle();
    for (const char* name : {"ms_5_check_prate", "ms_5_ver_prate", "ms_5_ver_prate_hs", "ms_5_check_key_debounce",
                             "ms_5_hor_key_debounce"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(shown(name));
    }
}

// The folded sections are built when they first open: what changed before then, the profile
// shown and what the mouse reported, is in them when they open.
class LateSectionTest : public DevicePageFixture {
protected:
    LateSectionTest() : DevicePageFixture({Link::Receiver24}) {}
    bool checked(const char* option) { return ui::Option(pm().findControl(option)).isSelected(); }
};

TEST_F(LateSectionTest, WhatChangedBeforeASectionFirstOpenedShowsInItWhenItOpens)
{
    backend->simulation()->clock().advance(std::chrono::milliseconds(2100));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("ms_5_wireless"); }, 5000));
    idle();
    typedName = u"Second";
    send("ms_5_profile_add_btn", ControlEvent::Click);
    idle();
    program->runtime()->profiles().withLock([](ProfileStore& store, ProfileConfig&) {
        ProfileConfig& second = store.selectedRecord();
        second.lightOffTimer = 4;
        second.sleepTimer = 6;
        second.debounceTime = 5;
        second.liftOffDistance = 1;
    });
    // Back to the first profile and to the second again, while the sections were never built.
    for (const int entry : {0, 1})
        send("ms_5_list_profile", ControlEvent::ItemSelect, ui::ItemChange{entry});
    idle();
    // The mouse reports its own polling change.
    EXPECT_EQ(sim("polling 500"), "ok");
    ASSERT_TRUE(QTest::qWaitFor([&] { return selected().pollingRate == 2; }, 5000));
    settle();
    ASSERT_FALSE(shown("ms_5_slider_light_off"));
    ASSERT_FALSE(shown("ms_5_btn_prate_3"));

    openEverySection();
    EXPECT_EQ(widget<QSlider>("ms_5_slider_light_off")->value(), 4);
    EXPECT_EQ(text("ms_5_label_light_off"), QStringLiteral("Lighting off after 120 seconds"));
    EXPECT_EQ(widget<QSlider>("ms_5_slider_sleep_timer")->value(), 6);
    EXPECT_EQ(text("ms_5_label_sleep_timer"), QStringLiteral("Sleep after 6 minutes"));
    EXPECT_EQ(widget<QSlider>("ms_5_slider_key_debounce")->value(), 5);
    EXPECT_EQ(text("ms_5_label_key_debounce"), QStringLiteral("10 ms"));
    EXPECT_TRUE(checked("ms_5_option_lift_of_distance_2"));
    EXPECT_FALSE(checked("ms_5_option_lift_of_distance_1"));
    EXPECT_TRUE(checked("ms_5_btn_prate_3")) << "the polling rate the mouse reported";
    EXPECT_TRUE(shown("ms_5_btn_prate_3"));

    // A section built late is wired like the rest: its controls change the profile and reach the
    // mouse.
    ui::Option(pm().findControl("ms_5_btn_prate_4")).select(ui::Notify::Yes);
    idle();
    EXPECT_EQ(selected().pollingRate, 3);
    EXPECT_EQ(mouse().pollingInterval, 1);
    EXPECT_EQ(backend->simulation()->mouse().refusedCount(), 0);
}

using DpiResetTest = DevicePageFixture;

TEST_F(DpiResetTest, TheResetButtonPutsTheStagesBackOnThePageInTheRecordAndOnTheMouse)
{
    widget<QLineEdit>("ms_5_edit_dpi_1")->setText(QStringLiteral("1000"));
    send("ms_5_edit_dpi_1", ControlEvent::KillFocus);
    widget<QLineEdit>("ms_5_edit_dpi_6")->setText(QStringLiteral("400"));
    send("ms_5_edit_dpi_6", ControlEvent::KillFocus);
    ui::Option(pm().findControl("ms_5_option_dpi_step_4")).select(ui::Notify::Yes);
    idle();
    ASSERT_EQ(stage(1).dpi, 1000);
    ASSERT_EQ(stage(6).dpi, 400);
    ASSERT_EQ(selected().currentStage, 3);
    ASSERT_EQ(mouse().activeStage, 4);
    recorder->clear();

    send("ms_5_btn_reset_dpi", ControlEvent::Click);
    idle();
    const ProfileConfig record = selected();
    EXPECT_THAT(record.dpiValue, ElementsAre(16, 32, 48, 96, 200, 520, 0, 0));
    EXPECT_EQ(record.dpiValueCopy, record.dpiValue);
    EXPECT_EQ(record.currentStage, 1);
    EXPECT_EQ(text("ms_5_edit_dpi_1"), QStringLiteral("800"));
    // The stage's value is in its field, and the unit beside it.
    EXPECT_EQ(text("ms_5_label_dpi_1"), QStringLiteral("DPI"));
    EXPECT_EQ(widget<QSlider>("ms_5_slider_dpi_1")->value(), 16);
    EXPECT_EQ(text("ms_5_edit_dpi_6"), QStringLiteral("26000"));
    EXPECT_TRUE(ui::Option(pm().findControl("ms_5_option_dpi_step_2")).isSelected());
    EXPECT_THAT(recorder->log(), ElementsAre("apply"));
    EXPECT_EQ(stage(1).dpi, 800);
    EXPECT_EQ(stage(6).dpi, 26000);
    EXPECT_EQ(mouse().activeStage, 2); // the mouse counts stages from 1
}

} // namespace
} // namespace kestrova::test
