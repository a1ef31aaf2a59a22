#pragma once
// The page's setting controls and the record fields they stand for, read by both directions:
// the edits (control to record) and the refresh (record to control).

#include <array>
#include <cstdint>
#include <string_view>

#include "page/page_edits.h"
#include "protocol/profile_config.h"

namespace kestrova::page_table {

using Field = std::int32_t ProfileConfig::*;

// Options "prefix%d": option n stands for the value n - 1.
struct OptionGroup {
    std::string_view prefix;
    int count;
    Field field;
};

inline constexpr std::array<OptionGroup, 7> kOptionGroups{{
    {"ms_5_option_dpi_step_", 8, &ProfileConfig::currentStage},
    {"ms_5_btn_prate_", 4, &ProfileConfig::pollingRate},
    {"ms_5_btn_prate_hs_", 7, &ProfileConfig::highSpeedPollingRate},
    {"ms_5_option_lift_of_distance_", 2, &ProfileConfig::liftOffDistance},
    {"ms_5_option_ripple_control_", 2, &ProfileConfig::rippleControl},
    {"ms_5_option_angle_snap_", 2, &ProfileConfig::angleSnap},
    {"ms_5_option_motion_sync_", 2, &ProfileConfig::motionSync},
}};

struct Slider {
    std::string_view name;
    Field field;
    PageLabel label;
};

inline constexpr std::array<Slider, 5> kSliders{{
    {"ms_5_slider_brightness", &ProfileConfig::lightBrightness, PageLabel::Brightness},
    {"ms_5_slider_breathspeed", &ProfileConfig::breathSpeed, PageLabel::Speed},
    {"ms_5_slider_sleep_timer", &ProfileConfig::sleepTimer, PageLabel::Sleep},
    {"ms_5_slider_light_off", &ProfileConfig::lightOffTimer, PageLabel::LightOff},
    {"ms_5_slider_key_debounce", &ProfileConfig::debounceTime, PageLabel::Debounce},
}};

inline constexpr std::string_view kLightCombo = "ms_5_combo_light";
inline constexpr std::string_view kLightColourButton = "ms_5_btn_light_color";
inline constexpr std::string_view kMoveModeCheck = "ms_5_check_movemode";
// Whether a stage is in the cycle of the mouse's DPI button.
inline constexpr std::string_view kDpiCycleCheckPrefix = "ms_5_check_dpi_cycle_";
inline constexpr std::string_view kBrightnessLabel = "ms_5_label_brightness";
inline constexpr std::string_view kSpeedLabel = "ms_5_label_breathspeed";
inline constexpr std::string_view kSleepLabel = "ms_5_label_sleep_timer";
inline constexpr std::string_view kLightOffLabel = "ms_5_label_light_off";
inline constexpr std::string_view kDebounceLabel = "ms_5_label_key_debounce";
inline constexpr std::string_view kDpiSliderPrefix = "ms_5_slider_dpi_";
inline constexpr std::string_view kDpiEditPrefix = "ms_5_edit_dpi_";
inline constexpr std::string_view kDpiColourPrefix = "ms_5_btn_dpi_color_";

} // namespace kestrova::page_table
