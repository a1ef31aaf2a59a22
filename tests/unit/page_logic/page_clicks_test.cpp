/*
 * Checks the translation from a clicked control's name to the event the page acts on. Numbered
 * controls carry their number along in the event, and a name that is not a control of the page
 * gives no event.
 */
#include "page/page_clicks.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrova {
namespace {

// Some events have two buttons: both the general and the DPI apply button ask for Apply, and two
// reset buttons ask for RestoreProfile. The DPI reset is an event of its own.
TEST(PageClicks, EachButtonOfTheSkinAsksForItsOwnEvent)
{
    // The number in an event is the one in the name, counted from 1: stage colours run from 1 to 8
    // and button menus from 1 to 12. Names must match completely, so a trailing space or a missing
    // number gives nothing.
    const struct {
        const char* control;
        std::optional<PageClickEvent> event;
    } cases[] = {
        {"ms_5_profile_add_btn", PageClickEvent{PageClick::AddProfile}},
        {"ms_5_profile_delete_btn", PageClickEvent{PageClick::DeleteProfile}},
        {"ms_5_profile_rename_btn", PageClickEvent{PageClick::RenameProfile}},
        {"ms_5_profile_import_btn", PageClickEvent{PageClick::ImportProfile}},
        {"ms_5_profile_export_btn", PageClickEvent{PageClick::ExportProfile}},
        {"ms_5_apply_btn", PageClickEvent{PageClick::Apply}},
        {"ms_5_btn_apply_dpi", PageClickEvent{PageClick::Apply}},
        {"ms_5_btn_reset_dpi", PageClickEvent{PageClick::ResetDpi}},
        {"ms_5_btn_mouse_attribute", PageClickEvent{PageClick::MouseSettings}},
        {"ms_5_profile_reset_btn", PageClickEvent{PageClick::RestoreProfile}},
        {"ms_5_btn_reset", PageClickEvent{PageClick::RestoreProfile}},
        {"ms_5_btn_macro", PageClickEvent{PageClick::MacroEditor}},
        {"ms_5_battery_history_btn", PageClickEvent{PageClick::BatteryHistory}},
        {"ms_5_btn_light_color", PageClickEvent{PageClick::LightColour}},
        {"ms_5_btn_dpi_color_1", PageClickEvent{PageClick::StageColour, 1}},
        {"ms_5_btn_dpi_color_8", PageClickEvent{PageClick::StageColour, 8}},
        {"ms_5_btn_key_1", PageClickEvent{PageClick::ButtonMenu, 1}},
        {"ms_5_btn_key_12", PageClickEvent{PageClick::ButtonMenu, 12}},
        // Buttons 13 to 18 only show their function; numbers outside the page's are no control.
        {"ms_5_btn_key_13", std::nullopt},
        {"ms_5_btn_dpi_color_9", std::nullopt},
        {"ms_5_btn_dpi_color_0", std::nullopt},
        {"ms_5_btn_key_", std::nullopt},
        {"ms_5_apply_btn ", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto found = pageClick(c.control);
        // Compares event and number together; the control's name is printed because the loop gives
        // no other hint of the failing row.
        EXPECT_EQ(found, c.event) << c.control;
    }
}

} // namespace
} // namespace kestrova
