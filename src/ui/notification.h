#pragma once
// What a control tells its window when the user acts on it, and the handlers that receive it.
//
// Kind           sent by                 when                                 payload
// Click          any button, check box,  the user clicks or presses it        -
//                option
// SelectChanged  option                  it becomes selected (grouped and     Toggle: selected
//                                        radio options only then; a lone
//                                        checkable button also when it is
//                                        unselected)
// CheckClick     check box               after Click: the new state           Toggle: checked
// ItemSelect     combo, list             the current item changes             ItemChange
// ValueChanged   slider                  the value changes                    SliderValue
// TextChanged    edit                    the user changes the text            -
// Return         edit                    the user presses Enter               -
// SetFocus, KillFocus  any               focus enters, leaves the control     -
// MouseEnter, MouseLeave  any            the pointer enters, leaves it        -
// ColorChanged   colour palette          while the user picks                 ColourPick
// ColorChangedButtonUp  palette          when the user lets go                ColourPick
// Timer          any                     a control timer fires                TimerTick
//
// An option's SelectChanged comes just before its Click; a check box's CheckClick just after its
// Click. Changes made from code send nothing unless asked to (Notify::Yes).
// Handlers run synchronously inside the control's own event: a handler must not destroy the
// control that is notifying (post a task to remove list rows from a row's own notification).

#include <string>
#include <variant>

#include "common/control_events.h"
#include "ui/control.h"
#include "ui/notification_payload.h"

namespace kestrova::ui {

struct Notification {
    ControlEvent kind = ControlEvent::Click;
    std::string sender;        // the control's name
    Control control;           // the control itself, to read its state
    std::string virtualWindow; // the virtual window the control sits in, or empty
    Payload payload;

    // The payload of the kinds above; a neutral value (off, no item, 0) from any other kind. The
    // palette's colour is read from the palette itself.
    bool on() const { return as<Toggle>().on; }
    ItemChange item() const { return as<ItemChange>(); }
    int value() const { return as<SliderValue>().value; }
    unsigned timerId() const { return as<TimerTick>().id; }

private:
    template <class T>
    T as() const
    {
        const T* held = std::get_if<T>(&payload);
        return held ? *held : T{};
    }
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
