#pragma once
// What a control can tell its window, and a window's table of bindings from what a control did
// to the window's own events. Without Qt, so that each window's table sits in its layer's logic.

#include <cstddef>
#include <optional>
#include <string_view>

namespace kestrova {

enum class ControlEvent {
    Click,
    SelectChanged,
    CheckClick,
    ItemSelect,
    ValueChanged,
    TextChanged,
    Return,
    SetFocus,
    KillFocus,
    MouseEnter,
    MouseLeave,
    ColorChanged,
    ColorChangedButtonUp,
    Timer,
};

template <class Event>
struct ControlBinding {
    ControlEvent on;
    std::string_view control;
    Event event;
};

// The first row's event for what control did; nothing when no row binds it.
template <class Event, std::size_t N>
constexpr std::optional<Event> boundEvent(const ControlBinding<Event> (&table)[N], ControlEvent on,
                                          std::string_view control)
{
    for (const ControlBinding<Event>& row : table)
        if (row.on == on && row.control == control)
            return row.event;
    return std::nullopt;
}

} // namespace kestrova
