#pragma once
// What a control tells its window when the user acts on it, and the handlers that receive it.
//
// Type       sent by                 when                                   wParam, lParam
// "click"    any button, check box,  the user clicks or presses it          -
//            option
// "selectchanged" option            it becomes selected (grouped and radio  1 selected, 0 not
//                                    options only then; a lone checkable
//                                    button also when it is unselected)
// "checkclick" check box            after "click": the new state            1 checked, 0 not
// "itemselect" combo, list          the current item changes                new index, old index
// "valuechanged" slider             the value changes                       new value
// "textchanged" edit                the user changes the text               -
// "return"   edit                   the user presses Enter                  -
// "setfocus", "killfocus" any      focus enters, leaves the control        -
// "mouseenter", "mouseleave" any    the pointer enters, leaves it           -
// "colorchanged" colour palette     while the user picks                    ARGB
// "colorchangedbuttonup" palette    when the user lets go                   ARGB
// "timer"    any                    a control timer fires                   timer id
//
// An option's "selectchanged" comes just before its "click"; a check box's "checkclick" just
// after its "click". Changes made from code send nothing unless asked to (Notify::Yes).
// Handlers run synchronously inside the control's own event: a handler must not destroy the
// control that is notifying (post a task to remove list rows from a row's own notification).

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/control.h"

namespace kestrova::ui {

namespace notify {
inline constexpr std::string_view kClick = "click";
inline constexpr std::string_view kSelectChanged = "selectchanged";
inline constexpr std::string_view kItemSelect = "itemselect";
inline constexpr std::string_view kCheckClick = "checkclick";
inline constexpr std::string_view kKillFocus = "killfocus";
inline constexpr std::string_view kSetFocus = "setfocus";
inline constexpr std::string_view kTimer = "timer";
inline constexpr std::string_view kTextChanged = "textchanged";
inline constexpr std::string_view kValueChanged = "valuechanged";
inline constexpr std::string_view kReturn = "return";
inline constexpr std::string_view kMouseEnter = "mouseenter";
inline constexpr std::string_view kMouseLeave = "mouseleave";
inline constexpr std::string_view kColorChanged = "colorchanged";
inline constexpr std::string_view kColorChangedButtonUp = "colorchangedbuttonup";
} // namespace notify

struct Notification {
    std::string type;          // one of notify::k...
    std::string sender;        // the control's name
    Control control;           // the control itself, to read its state
    std::string virtualWindow; // the virtual window the control sits in, or empty
    std::intptr_t wParam = 0;
    std::intptr_t lParam = 0;

    bool is(std::string_view t, std::string_view name) const { return type == t && sender == name; }
};

// A handler for the controls of one virtual window (a part of a window that is its own object,
// such as the device page). Registered with the window's paint manager under the name the skin
// gives the container; it must unregister before it goes away.
class NotifyPump {
public:
    virtual ~NotifyPump() = default;
    virtual void notify(const Notification& notification) = 0;

protected:
    NotifyPump() = default;
    NotifyPump(const NotifyPump&) = default;
    NotifyPump& operator=(const NotifyPump&) = default;
};

} // namespace kestrova::ui
