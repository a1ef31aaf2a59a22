/*
 * Checks how edits on the settings page change the profile record and what they ask for
 * afterwards. Each function gets the name of the control and the record, writes the matching field
 * and returns a PageEdit that says whether the control was its own, whether to apply now, later or
 * not at all, and what to redraw. A control it does not know leaves the record untouched. Label
 * texts are made from the PageEdit in a separate step.
 */
#include "page/page_edits.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <memory>

#include "page_texts.h"
#include "profiles/profile_defaults.h"

namespace kestrova {
namespace {

using ::testing::ElementsAre;
using Field = std::int32_t ProfileConfig::*;

class PageEdits : public ::testing::Test {
protected:
    // Every field of interest off its default, so that a change shows.
    PageEdits() : record(std::make_unique<ProfileConfig>(defaultProfile(u"Game")))
    {
        // 42 is a value that no option row expects, so even an option that sets a field to its
        // default leaves a visible change.
        for (Field f : {&ProfileConfig::currentStage, &ProfileConfig::pollingRate, &ProfileConfig::highSpeedPollingRate,
                        &ProfileConfig::liftOffDistance, &ProfileConfig::rippleControl, &ProfileConfig::angleSnap,
                        &ProfileConfig::motionSync})
            (*record).*f = 42;
        // Taken after the fields were set to 42; an earlier copy would differ from the record
        // before any edit.
        before = std::make_unique<ProfileConfig>(*record);
    }

    // The record equals `before` except for the listed change.
    void expectOnlyChange(Field field, std::int32_t value)
    {
        // Starts from the old record and changes the one field, then compares the whole image, so
        // a stray write to any other field fails as well.
        ProfileConfig expected = *before;
        expected.*field = value;
        EXPECT_TRUE(sameImage(*record, expected));
    }

    std::unique_ptr<ProfileConfig> record;
    std::unique_ptr<ProfileConfig> before;
    test::PageTexts texts;
};

// The number in the sender's name counts from 1 and the stored value from 0:
// ms_5_option_dpi_step_8 stores 7.
struct OptionCase {
    const char* sender;
    Field field;
    std::int32_t value;
};
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.sender; }

class OptionSelected : public PageEdits, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(OptionSelected, SetsItsFieldAndAppliesAtOnce)
{
    const PageEdit edit = applyOptionSelected(GetParam().sender, *record);

    EXPECT_TRUE(edit.handled);
    EXPECT_EQ(edit.apply, ApplyRequest::Now);
    expectOnlyChange(GetParam().field, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OptionSelected,
    ::testing::Values(OptionCase{"ms_5_option_dpi_step_1", &ProfileConfig::currentStage, 0},
                      OptionCase{"ms_5_option_dpi_step_8", &ProfileConfig::currentStage, 7},
                      OptionCase{"ms_5_btn_prate_4", &ProfileConfig::pollingRate, 3},
                      OptionCase{"ms_5_btn_prate_hs_1", &ProfileConfig::highSpeedPollingRate, 0},
                      OptionCase{"ms_5_btn_prate_hs_7", &ProfileConfig::highSpeedPollingRate, 6},
                      OptionCase{"ms_5_option_lift_of_distance_2", &ProfileConfig::liftOffDistance, 1},
                      OptionCase{"ms_5_option_ripple_control_1", &ProfileConfig::rippleControl, 0},
                      OptionCase{"ms_5_option_angle_snap_2", &ProfileConfig::angleSnap, 1},
                      OptionCase{"ms_5_option_motion_sync_1", &ProfileConfig::motionSync, 0}));

TEST_F(PageEdits, OptionsOutsideTheirGroupsAreNotTaken)
{
    // The names probe the limits of each group: stages end at 8, polling rates at 4, high-speed
    // rates at 7 and angle snap at 2. A leading zero, a missing number and a trailing letter are
    // refused too.
    for (const char* sender : {"ms_5_option_dpi_step_0", "ms_5_option_dpi_step_9", "ms_5_option_dpi_step_01",
                               "ms_5_btn_prate_5", "ms_5_btn_prate_hs_8", "ms_5_btn_prate_", "ms_5_option_angle_snap_3",
                               "ms_5_option_motion_sync_1x", "ms_5_combo_light"}) {
        const PageEdit edit = applyOptionSelected(sender, *record);
        EXPECT_FALSE(edit.handled) << sender;
        EXPECT_EQ(edit.apply, ApplyRequest::None) << sender;
    }
    // Compared once after the loop, since no refused sender may have written anything along the
    // way.
    EXPECT_TRUE(sameImage(*record, *before));
}

// value is the slider's position, which goes into the field as it is; texts holds the label made
// from it.
struct SliderCase {
    const char* sender;
    int value;
    Field field;
    std::vector<ControlText> texts;
};
void PrintTo(const SliderCase& c, std::ostream* os) { *os << c.sender << " at " << c.value; }

class SliderMoved : public PageEdits, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderMoved, SetsItsFieldRewritesItsLabelAndDefersTheApply)
{
    const PageEdit edit = applySliderValue(GetParam().sender, GetParam().value, *record);

    EXPECT_TRUE(edit.handled);
    EXPECT_EQ(edit.apply, ApplyRequest::Deferred);
    // Moving a slider sends many values in a row, so the apply waits 500 ms, the delay that the
    // caller passes on to the deferred apply.
    EXPECT_EQ(edit.delayMs, 500u);
    expectOnlyChange(GetParam().field, GetParam().value);
    EXPECT_EQ(pageEditTexts(edit, texts), GetParam().texts);
}

// Field and label can differ in unit: debounce position 4 is stored as 4 and reads 8 ms, light-off
// position 2 reads 60 seconds.
INSTANTIATE_TEST_SUITE_P(
    Table, SliderMoved,
    ::testing::Values(SliderCase{"ms_5_slider_brightness", 3, &ProfileConfig::lightBrightness,
                                 {{"ms_5_label_brightness", u"20 %"}}},
                      SliderCase{"ms_5_slider_breathspeed", 9, &ProfileConfig::breathSpeed,
                                 {{"ms_5_label_breathspeed", u"100 %"}}},
                      SliderCase{"ms_5_slider_sleep_timer", 6, &ProfileConfig::sleepTimer,
                                 {{"ms_5_label_sleep_timer", u"Sleep after 6 minutes"}}},
                      SliderCase{"ms_5_slider_light_off", 2, &ProfileConfig::lightOffTimer,
                                 {{"ms_5_label_light_off", u"Lights off after 60 seconds"}}},
                      SliderCase{"ms_5_slider_key_debounce", 4, &ProfileConfig::debounceTime,
                                 {{"ms_5_label_key_debounce", u"8 ms"}}}));

TEST_F(PageEdits, ADpiSliderChangesItsStageButSendsNothing)
{
    // Slider 3 belongs to array index 2. One step is 50 DPI here, so position 16 reads 800 in the
    // edit field.
    const PageEdit edit = applySliderValue("ms_5_slider_dpi_3", 16, *record);

    EXPECT_TRUE(edit.handled);
    // DPI values stay in the record until the user applies them, unlike the other sliders with
    // their deferred apply.
    EXPECT_EQ(edit.apply, ApplyRequest::None);
    EXPECT_EQ(record->dpiValue[2], 16);
    // The slider writes dpiValue alone; dpiValueCopy keeps the earlier values.
    EXPECT_EQ(record->dpiValueCopy, before->dpiValueCopy);
    EXPECT_THAT(pageEditTexts(edit, texts),
                ElementsAre(ControlText{"ms_5_edit_dpi_3", u"800"}));
}

TEST_F(PageEdits, ADpiEditStoresTheHeldValueAndMovesItsSlider)
{
    // 30000 is above the highest DPI and is held at 26000, which is 26000 / 50 = 520 steps in the
    // record.
    const PageEdit edit = applyDpiEdit("ms_5_edit_dpi_8", u"30000", *record);

    EXPECT_TRUE(edit.handled);
    EXPECT_EQ(edit.apply, ApplyRequest::None);
    EXPECT_EQ(record->dpiValue[7], 520);
    // The slider has to follow the held value, and the field is rewritten to 26000, so that both
    // agree with the record.
    EXPECT_EQ(edit.slider, (ControlValue{"ms_5_slider_dpi_8", 520}));
    EXPECT_THAT(pageEditTexts(edit, texts),
                ElementsAre(ControlText{"ms_5_edit_dpi_8", u"26000"}));
}

TEST_F(PageEdits, OtherEditsAndSlidersAreNotTaken)
{
    // There are eight stages, so edit 9 is unknown. r_edit is a field of the colour dialog and
    // must not be taken for a DPI value.
    EXPECT_FALSE(applyDpiEdit("ms_5_edit_dpi_9", u"800", *record).handled);
    EXPECT_FALSE(applyDpiEdit("r_edit", u"800", *record).handled);
    EXPECT_FALSE(applySliderValue("ms_5_slider_dpi_0", 3, *record).handled);
    EXPECT_FALSE(applySliderValue("ms_5_slider_volume", 3, *record).handled);
    EXPECT_TRUE(sameImage(*record, *before));
}

TEST_F(PageEdits, TheLightingModeUpdatesItsSectionsAndAppliesAfter200Ms)
{
    const PageEdit edit = applyItemSelected("ms_5_combo_light", 5, *record);

    EXPECT_TRUE(edit.handled);
    // The mode decides which lighting controls apply, so the page has to update those sections as
    // well as send the change.
    EXPECT_TRUE(edit.lightingSections);
    EXPECT_EQ(edit.apply, ApplyRequest::Deferred);
    EXPECT_EQ(edit.delayMs, 200u);
    expectOnlyChange(&ProfileConfig::lightMode, 5);

    // -1 means that nothing is selected in the list; storing it would put an invalid mode into the
    // record.
    EXPECT_FALSE(applyItemSelected("ms_5_combo_light", -1, *record).handled);
    EXPECT_FALSE(applyItemSelected("ms_5_list_profile", 1, *record).handled);
    EXPECT_EQ(record->lightMode, 5);
}

TEST_F(PageEdits, MoveModeFollowsItsCheckBox)
{
    // The box maps to 1 and 0 in the record, and a change is applied without delay.
    EXPECT_EQ(applyMoveModeCheck("ms_5_check_movemode", true, *record).apply, ApplyRequest::Now);
    EXPECT_EQ(record->moveMode, 1);
    EXPECT_TRUE(applyMoveModeCheck("ms_5_check_movemode", false, *record).handled);
    EXPECT_EQ(record->moveMode, 0);
    EXPECT_FALSE(applyMoveModeCheck("ms_5_check_dpi", true, *record).handled);
    EXPECT_EQ(record->moveMode, 0);
}

TEST_F(PageEdits, DpiResetReturnsTheStagesAloneToTheirDefaults)
{
    // Puts the stage fields off their defaults, while the lighting mode and colour get values that
    // the reset must leave alone.
    record->stageEnabled = {1, 1, 1, 1, 1, 0, 0, 0};
    record->currentStage = 3;
    record->dpiValue = {1, 2, 3, 4, 5, 6, 7, 8};
    record->dpiValueCopy = {8, 7, 6, 5, 4, 3, 2, 1};
    record->dpiColour.fill(Colour{9, 9, 9, 0});
    record->lightMode = 8;
    record->lightColour = Colour{1, 2, 3, 0};

    const PageEdit edit = applyDpiReset(*record);

    EXPECT_TRUE(edit.refreshView);
    EXPECT_EQ(edit.apply, ApplyRequest::Now);
    EXPECT_THAT(record->stageEnabled, ElementsAre(1, 1, 1, 1, 1, 1, 0, 0));
    // currentStage counts from 0, so 1 selects the second stage.
    EXPECT_EQ(record->currentStage, 1);
    EXPECT_THAT(record->dpiValue, ElementsAre(16, 32, 48, 96, 200, 520, 0, 0));
    // The reset writes both arrays, so they are equal again after having been set to opposite
    // orders above.
    EXPECT_THAT(record->dpiValueCopy, ElementsAre(16, 32, 48, 96, 200, 520, 0, 0));
    EXPECT_EQ(record->dpiColour[0], (Colour{255, 0, 0, 0}));
    // Stage 7 is disabled and has a DPI of 0, yet its colour is restored like the others.
    EXPECT_EQ(record->dpiColour[6], (Colour{255, 64, 0, 0}));
    EXPECT_EQ(record->lightMode, 8);
    EXPECT_EQ(record->lightColour, (Colour{1, 2, 3, 0}));
}

} // namespace
} // namespace kestrova
