/*
 * Matches the macro copies stored in the profiles' buttons with the macro list. A slot that takes
 * part is looked up by its stored name, then overwritten from the record found or reset, and
 * compared with its earlier value to report a change.
 */
#include "page/macro_bindings_sync.h"

#include <algorithm>

#include "macros/macro_list.h"
#include "page/button_assignment.h"
#include "protocol/button_functions.h"
#include "profiles/profile_store.h"

namespace kestrova {

namespace {

bool takesPart(const ButtonBinding& binding)
{
    // The name counts as well, so a slot with another function that still carries a macro name is
    // refreshed or reset too.
    return binding.functionCode == kFunctionMacro || binding.macroName[0] != 0;
}

ButtonBinding macroFreeDefault(std::size_t slot)
{
    ButtonBinding reset{};
    reset.functionCode = defaultFunctionCode(slot);
    reset.macroListIndex = -1;
    return reset;
}

} // namespace

void copyMacroInto(ButtonBinding& binding, const MacroRecord& macro)
{
    setWideText(binding.macroName, macroName(macro));
    // The count is held to kMaxMacroActions before it is narrowed to 16 bits.
    binding.macroActionCount = static_cast<std::uint16_t>(std::min<std::uint32_t>(macro.actionCount, kMaxMacroActions));
    binding.macroActions = macro.actions;
}

MacroSyncResult syncMacroBindings(ProfileStore& store, const MacroList& macros)
{
    MacroSyncResult result;
    for (std::size_t p = 0; p < store.profileCount(); ++p) {
        ProfileConfig& profile = store.profile(p);
        for (std::size_t slot = 1; slot <= kAssignableButtons; ++slot) {
            ButtonBinding& binding = buttonSlot(profile, slot);
            if (!takesPart(binding))
                continue;
            // Noted before the lookup, so it is true even when the copy turns out to be unchanged.
            if (p == store.selectedProfile())
                result.selectedTookPart = true;
            const ButtonBinding before = binding;
            if (const std::optional<std::size_t> found = macros.findMacro(wideText(binding.macroName)))
                copyMacroInto(binding, macros.macro(*found));
            else
                binding = macroFreeDefault(slot);
            result.anyChanged = result.anyChanged || !(binding == before);
        }
    }
    return result;
}

} // namespace kestrova
