/*
 * Keeps the dialog's controls and what they ask for in one constant table, which selectMacroAction
 * searches through boundEvent. The play mode options are named once, so the table and
 * playModeOption cannot disagree.
 */
#include "page/select_macro_bindings.h"

#include <array>

#include "page/select_macro_rules.h"

namespace kestrova {

namespace {

using E = ControlEvent;
using S = SelectMacroEvent;

// The index is the play mode, so the order matters.
constexpr std::array<std::string_view, kLastPlayMode + 1> kPlayModeOptions{"repeat_1", "repeat_2", "repeat_3"};

// Leaving the count edit and pressing Return give the same event, so the count is read either way.
constexpr ControlBinding<SelectMacroAction> kBindings[] = {
    {E::Click, "btn_ok", {S::Confirm}},
    {E::Click, "btn_cancel", {S::Cancel}},
    {E::Click, "btn_exit", {S::Cancel}},
    {E::SelectChanged, kPlayModeOptions[0], {S::ChoosePlayMode, 0}},
    {E::SelectChanged, kPlayModeOptions[1], {S::ChoosePlayMode, 1}},
    {E::SelectChanged, kPlayModeOptions[2], {S::ChoosePlayMode, 2}},
    {E::ItemSelect, "list_macro", {S::ChooseMacro}},
    {E::TextChanged, "edit_loop_time", {S::FilterRepeatCount}},
    {E::KillFocus, "edit_loop_time", {S::ReadRepeatCount}},
    {E::Return, "edit_loop_time", {S::ReadRepeatCount}},
};

} // namespace

// A mode outside the range, such as 3, gives an empty name instead of reading past the array.
std::string_view playModeOption(int playMode)
{
    return playMode >= 0 && playMode <= kLastPlayMode ? kPlayModeOptions[static_cast<std::size_t>(playMode)]
                                                      : std::string_view();
}

std::optional<SelectMacroAction> selectMacroAction(ControlEvent on, std::string_view control)
{
    return boundEvent(kBindings, on, control);
}

} // namespace kestrova
