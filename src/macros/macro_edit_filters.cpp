#include "macros/macro_edit_filters.h"

#include <algorithm>
#include <iterator>

#include "common/digit_filters.h"
#include "common/unicode_text.h"
#include "macros/macro_editor.h"

namespace kestrova {

namespace {

constexpr std::string_view kMovementEdits[] = {"ms_5_edit_x", "ms_5_edit_y", "mouse_move_edit_x_edit",
                                               "mouse_move_edit_y_edit"};
constexpr std::string_view kDelayEdits[] = {"ms_5_default_delay_edit", "ms_5_macro_delay_edit",
                                            "ms_5_macro_mouseaction_delay_edit", "mouse_move_delay_edit"};

bool oneOf(std::string_view edit, const auto& names)
{
    return std::find(std::begin(names), std::end(names), edit) != std::end(names);
}

} // namespace

std::optional<std::u16string> filteredEditText(std::string_view edit, std::u16string_view typed)
{
    if (oneOf(edit, kMovementEdits)) {
        FilteredText filtered = SignedDigitsFilter(typed);
        const int value = leadingInteger(filtered.text);
        if (value > kMaxMovement)
            return decimalText(kMaxMovement);
        if (value < -kMaxMovement)
            return decimalText(-kMaxMovement);
        if (filtered.changed)
            return std::move(filtered.text);
        return std::nullopt;
    }
    if (oneOf(edit, kDelayEdits)) {
        if (FilteredText filtered = DigitsOnlyFilter(typed); filtered.changed)
            return std::move(filtered.text);
    }
    return std::nullopt;
}

} // namespace kestrova
