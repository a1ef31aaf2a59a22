/*
 * Turns clicks on the dialog's three buttons into events by looking them up in one constant table,
 * where btn_cancel and btn_exit share Cancel.
 */
#include "profiles/profile_name_bindings.h"

namespace kestrova {

namespace {

constexpr ControlBinding<ProfileNameEvent> kBindings[] = {
    {ControlEvent::Click, "btn_ok", ProfileNameEvent::Confirm},
    {ControlEvent::Click, "btn_cancel", ProfileNameEvent::Cancel},
    {ControlEvent::Click, "btn_exit", ProfileNameEvent::Cancel},
};

} // namespace

std::optional<ProfileNameEvent> profileNameEvent(ControlEvent on, std::string_view control)
{
    return boundEvent(kBindings, on, control);
}

} // namespace kestrova
