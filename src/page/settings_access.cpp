#include "page/settings_access.h"

#include <array>

namespace kestrova {

namespace {

// The controls whose changes only an apply brings to the mouse: DPI stages, lighting, polling,
// timers, debounce, sensor options, button assignments (all 18 labels, although only the first
// 12 open a menu, so that they look alike), and the apply row's two buttons.
constexpr std::array<std::string_view, 80> kSettingsControls{
    "ms_5_slider_dpi_1", "ms_5_slider_dpi_2", "ms_5_slider_dpi_3", "ms_5_slider_dpi_4",
    "ms_5_slider_dpi_5", "ms_5_slider_dpi_6", "ms_5_slider_dpi_7", "ms_5_slider_dpi_8",
    "ms_5_edit_dpi_1", "ms_5_edit_dpi_2", "ms_5_edit_dpi_3", "ms_5_edit_dpi_4",
    "ms_5_edit_dpi_5", "ms_5_edit_dpi_6", "ms_5_edit_dpi_7", "ms_5_edit_dpi_8",
    "ms_5_option_dpi_step_1", "ms_5_option_dpi_step_2", "ms_5_option_dpi_step_3", "ms_5_option_dpi_step_4",
    "ms_5_option_dpi_step_5", "ms_5_option_dpi_step_6", "ms_5_option_dpi_step_7", "ms_5_option_dpi_step_8",
    "ms_5_btn_dpi_color_1", "ms_5_btn_dpi_color_2", "ms_5_btn_dpi_color_3", "ms_5_btn_dpi_color_4",
    "ms_5_btn_dpi_color_5", "ms_5_btn_dpi_color_6", "ms_5_btn_dpi_color_7", "ms_5_btn_dpi_color_8",
    "ms_5_btn_apply_dpi", "ms_5_btn_reset_dpi",
    "ms_5_combo_light", "ms_5_slider_brightness", "ms_5_slider_breathspeed", "ms_5_btn_light_color",
    "ms_5_btn_prate_1", "ms_5_btn_prate_2", "ms_5_btn_prate_3", "ms_5_btn_prate_4",
    "ms_5_btn_prate_hs_1", "ms_5_btn_prate_hs_2", "ms_5_btn_prate_hs_3", "ms_5_btn_prate_hs_4",
    "ms_5_btn_prate_hs_5", "ms_5_btn_prate_hs_6", "ms_5_btn_prate_hs_7",
    "ms_5_slider_light_off", "ms_5_slider_sleep_timer", "ms_5_slider_key_debounce",
    "ms_5_option_lift_of_distance_1", "ms_5_option_lift_of_distance_2",
    "ms_5_option_ripple_control_1", "ms_5_option_ripple_control_2",
    "ms_5_option_angle_snap_1", "ms_5_option_angle_snap_2",
    "ms_5_option_motion_sync_1", "ms_5_option_motion_sync_2",
    "ms_5_btn_key_1", "ms_5_btn_key_2", "ms_5_btn_key_3", "ms_5_btn_key_4",
    "ms_5_btn_key_5", "ms_5_btn_key_6", "ms_5_btn_key_7", "ms_5_btn_key_8",
    "ms_5_btn_key_9", "ms_5_btn_key_10", "ms_5_btn_key_11", "ms_5_btn_key_12",
    "ms_5_btn_key_13", "ms_5_btn_key_14", "ms_5_btn_key_15", "ms_5_btn_key_16",
    "ms_5_btn_key_17", "ms_5_btn_key_18",
    "ms_5_btn_reset", "ms_5_apply_btn",
};

} // namespace

SettingsAccess settingsAccess(const PageConnections& c)
{
    // The transport's order of writing: any of these takes the settings before a 4 kHz receiver
    // would be asked.
    const bool writableLink = c.cable || c.receiver24 || c.ble;
    return (c.receiver4kA || c.receiver4kB) && !writableLink ? SettingsAccess::ReadOnly : SettingsAccess::Writable;
}

std::vector<ControlChange> settingsAccessChanges(SettingsAccess access)
{
    const bool readOnly = access == SettingsAccess::ReadOnly;
    std::vector<ControlChange> changes;
    changes.reserve(kSettingsControls.size() + 1);
    for (std::string_view name : kSettingsControls)
        changes.push_back({name, readOnly ? ControlStep::Disable : ControlStep::Enable});
    changes.push_back({kReadOnlyHint, readOnly ? ControlStep::Show : ControlStep::Hide});
    return changes;
}

} // namespace kestrova
