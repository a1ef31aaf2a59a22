/*
 * Turns the name of a clicked control into the page action it stands for, first by whole name,
 * then by prefix and number. It keeps no state and carries nothing out: acting on the returned
 * event is left to the caller.
 */
#include "page/page_clicks.h"

#include <utility>

#include "page/button_assignment.h"
#include "page/control_number.h"
#include "protocol/profile_config.h"

namespace kestrova {

namespace {

// Two names may share an action: both apply buttons give Apply, and both profile reset buttons
// give RestoreProfile.
constexpr std::pair<std::string_view, PageClick> kButtons[] = {
    {"ms_5_profile_add_btn", PageClick::AddProfile},
    {"ms_5_profile_delete_btn", PageClick::DeleteProfile},
    {"ms_5_profile_rename_btn", PageClick::RenameProfile},
    {"ms_5_profile_import_btn", PageClick::ImportProfile},
    {"ms_5_profile_export_btn", PageClick::ExportProfile},
    {"ms_5_apply_btn", PageClick::Apply},
    {"ms_5_btn_apply_dpi", PageClick::Apply},
    {"ms_5_btn_reset_dpi", PageClick::ResetDpi},
    {"ms_5_btn_mouse_attribute", PageClick::MouseSettings},
    {"ms_5_profile_reset_btn", PageClick::RestoreProfile},
    {"ms_5_btn_reset", PageClick::RestoreProfile},
    {"ms_5_btn_macro", PageClick::MacroEditor},
    {"ms_5_battery_history_btn", PageClick::BatteryHistory},
    {"ms_5_btn_light_color", PageClick::LightColour},
};

struct NumberedButtons {
    std::string_view prefix;
    int last;
    PageClick click;
};

constexpr NumberedButtons kNumbered[] = {
    {"ms_5_btn_dpi_color_", static_cast<int>(kStageCount), PageClick::StageColour},
    {"ms_5_btn_key_", static_cast<int>(kAssignableButtons), PageClick::ButtonMenu},
};

} // namespace

std::optional<PageClickEvent> pageClick(std::string_view control)
{
    // A whole-name match leaves the event's number at 0.
    for (const auto& [name, click] : kButtons)
        if (control == name)
            return PageClickEvent{click};
    // "ms_5_btn_dpi_color_3" gives StageColour with number 3. Numbers count from 1, while
    // CMS_5_Page::openButtonMenu takes a 0-based button.
    for (const NumberedButtons& buttons : kNumbered)
        if (const auto n = controlNumber(control, buttons.prefix, buttons.last))
            return PageClickEvent{buttons.click, *n};
    return std::nullopt;
}

} // namespace kestrova
