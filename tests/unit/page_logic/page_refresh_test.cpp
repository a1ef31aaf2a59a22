/*
 * Checks pageRefresh, which turns one profile record and the page's texts into what the settings
 * page displays: selected options, the lighting combo, slider positions, texts and button colours.
 * Each test starts from a default profile, overwrites the fields it is about, converts once and
 * then inspects the returned lists. The expectations pin how stored numbers become control ids and
 * displayed units, and what becomes of numbers that match no option.
 */
#include "page/page_refresh.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <memory>

#include "page_texts.h"
#include "profiles/profile_defaults.h"

namespace kestrova {
namespace {

using ::testing::Contains;
using ::testing::Not;
using ::testing::UnorderedElementsAre;

class PageRefreshTest : public ::testing::Test {
protected:
    PageRefreshTest() : record(std::make_unique<ProfileConfig>(defaultProfile(u"Game"))) {}

    std::unique_ptr<ProfileConfig> record;
    test::PageTexts texts;
};

TEST_F(PageRefreshTest, ShowsTheRecordInItsControls)
{
    record->dpiValue[0] = 16;
    record->dpiColour[0] = Colour{255, 64, 0, 0};
    record->currentStage = 3;
    record->pollingRate = 0;
    record->highSpeedPollingRate = 6;
    record->liftOffDistance = 1;
    record->rippleControl = 0;
    record->angleSnap = 1;
    record->motionSync = 0;
    record->lightMode = 2;
    record->lightBrightness = 5;
    record->breathSpeed = 7;
    record->lightColour = Colour{0, 0, 255, 0};
    record->lightOffTimer = 2;
    record->sleepTimer = 6;
    record->debounceTime = 4;

    const PageRefresh view = pageRefresh(*record, texts);

    // Stored choices count from 0 while the control ids count from 1, so stage 3 selects step_4
    // and high-speed rate 6 selects hs_7. The matcher admits no extra id, and both polling groups
    // carry a selection at once.
    EXPECT_THAT(view.options,
                UnorderedElementsAre("ms_5_option_dpi_step_4", "ms_5_btn_prate_1", "ms_5_btn_prate_hs_7",
                                     "ms_5_option_lift_of_distance_2", "ms_5_option_ripple_control_1",
                                     "ms_5_option_angle_snap_2", "ms_5_option_motion_sync_1"));
    EXPECT_EQ(view.combo, (ControlValue{"ms_5_combo_light", 2}));
    EXPECT_THAT(view.sliders, Contains(ControlValue{"ms_5_slider_dpi_1", 16}));
    // Stages the test did not set come from the default profile.
    EXPECT_THAT(view.sliders, Contains(ControlValue{"ms_5_slider_dpi_6", 520}));
    EXPECT_THAT(view.sliders, Contains(ControlValue{"ms_5_slider_brightness", 5}));
    EXPECT_THAT(view.sliders, Contains(ControlValue{"ms_5_slider_breathspeed", 7}));
    EXPECT_THAT(view.sliders, Contains(ControlValue{"ms_5_slider_light_off", 2}));
    EXPECT_THAT(view.sliders, Contains(ControlValue{"ms_5_slider_sleep_timer", 6}));
    EXPECT_THAT(view.sliders, Contains(ControlValue{"ms_5_slider_key_debounce", 4}));
    // A stage value counts steps of 50, so 16 reads as 800.
    EXPECT_THAT(view.texts, Contains(ControlText{"ms_5_edit_dpi_1", u"800"}));
    EXPECT_THAT(view.texts, Contains(ControlText{"ms_5_edit_dpi_1", u"800"}));
    EXPECT_THAT(view.texts, Contains(ControlText{"ms_5_edit_dpi_7", u"0"}));
    EXPECT_THAT(view.texts, Contains(ControlText{"ms_5_label_light_off", u"Lights off after 60 seconds"}));
    EXPECT_THAT(view.texts, Contains(ControlText{"ms_5_label_sleep_timer", u"Sleep after 6 minutes"}));
    EXPECT_THAT(view.texts, Contains(ControlText{"ms_5_label_key_debounce", u"8 ms"}));
    EXPECT_THAT(view.texts, Contains(ControlText{"ms_5_label_brightness", u"33 %"}));
    EXPECT_THAT(view.texts, Contains(ControlText{"ms_5_label_breathspeed", u"80 %"}));
    EXPECT_THAT(view.backgrounds, Contains(ControlColour{"ms_5_btn_dpi_color_1", 0xFFFF4000}));
    EXPECT_THAT(view.backgrounds, Contains(ControlColour{"ms_5_btn_dpi_color_8", 0xFFFFFFFF}));
    EXPECT_THAT(view.backgrounds, Contains(ControlColour{"ms_5_btn_light_color", 0xFF0000FF}));
    // Eight stages plus five single settings give 13 sliders and 13 texts; eight stage colours
    // plus the lighting colour give 9 backgrounds.
    EXPECT_EQ(view.sliders.size(), 13u);
    EXPECT_EQ(view.texts.size(), 13u);
    EXPECT_EQ(view.backgrounds.size(), 9u);
}

TEST_F(PageRefreshTest, AValueOutsideItsOptionsSelectsNone)
{
    record->currentStage = 8;
    record->pollingRate = -1;
    record->highSpeedPollingRate = 7;

    const PageRefresh view = pageRefresh(*record, texts);

    // Stage 8 would need a ninth step, and the second prefix covers both polling groups, so
    // neither -1 nor 7 may pick a button. Motion sync was left at its default and is still
    // selected.
    EXPECT_THAT(view.options, Not(Contains(::testing::StartsWith("ms_5_option_dpi_step_"))));
    EXPECT_THAT(view.options, Not(Contains(::testing::StartsWith("ms_5_btn_prate_"))));
    EXPECT_THAT(view.options, Contains("ms_5_option_motion_sync_2"));
}

} // namespace
} // namespace kestrova
