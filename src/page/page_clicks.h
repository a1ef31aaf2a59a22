#pragma once
// What a click on one of the device page's buttons asks for, by the control's name: the page's
// window binds its buttons to these events through one table.

#include <optional>
#include <string_view>

namespace kestrova {

enum class PageClick {
    AddProfile,
    DeleteProfile,
    RenameProfile,
    ImportProfile,
    ExportProfile,
    Apply,
    ResetDpi,
    MouseSettings,
    RestoreProfile,
    MacroEditor,
    BatteryHistory,
    LightColour,
    StageColour, // number: the stage, 1 to 8
    ButtonMenu,  // number: the button, 1 to the assignable ones
};

struct PageClickEvent {
    PageClick click;
    int number = 0;

    friend bool operator==(const PageClickEvent&, const PageClickEvent&) = default;
};

// Nothing for a control whose click the page does not take.
std::optional<PageClickEvent> pageClick(std::string_view control);

} // namespace kestrova
