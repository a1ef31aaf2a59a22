#pragma once
// Buttons keep a copy of their macro (name, actions) so that the mouse can be given it without
// the macro list. After the macro list was edited the copies are brought up to date: a button
// whose macro is gone returns to its default function. Called when the macro editor closes.

#include "protocol/macro_record.h"
#include "protocol/profile_config.h"

namespace kestrova {

class MacroList;
class ProfileStore;

// The macro's name, action count and actions into binding (mode, repeat and list position stay).
void copyMacroInto(ButtonBinding& binding, const MacroRecord& macro);

struct MacroSyncResult {
    bool anyChanged = false;      // some profile's binding differs from before
    bool selectedTookPart = false; // a slot of the selected profile names a macro or is one
};

// Over every profile, buttons 1 to 12: a slot that is a macro button or still names a macro is
// matched by name (ignoring case) with the list. Found: its copy is refreshed. Not found: the
// binding is cleared to the button's default function with no macro.
MacroSyncResult syncMacroBindings(ProfileStore& store, const MacroList& macros);

} // namespace kestrova
