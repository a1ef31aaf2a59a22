#pragma once
// Importing a .pro file: the record becomes a new profile (its name made unique), and the macros
// its buttons carry are re-created in the macro list, so that the macro editor and the
// select-macro dialog know them.

#include <cstddef>
#include <filesystem>
#include <functional>

#include "macros/macro_list.h"
#include "profiles/profile_operations.h"
#include "profiles/shared_profiles.h"
#include "protocol/profile_config.h"

namespace kestrova {

// Buttons 1 to 18 carry the macros that travel with a profile.
inline constexpr std::size_t kImportedMacroSlots = 18;

// For each of slots 1 to 18 that is a macro button: the macro of the list with the slot's name
// and, byte for byte, its actions (at most 190) when there is one, or one that an earlier slot
// brought; else a new macro named as the slot's macro (made unique in the list), with the
// slot's repeat as importedRepeat, its action count and its actions, appended to macros. The
// slot then names that macro and keeps its position. The caller saves the list. Returns how
// many macros were appended.
std::size_t recreateImportedMacros(ProfileConfig& record, MacroList& macros);

// The question asked before a profile whose values had to be brought into the rules is imported.
inline constexpr MessageBoxText kImportCorrectedQuestion{kWarningTitleKey, "profile_correct_question_text"};

// Answers a question of the import: true to go on.
using ImportConfirmation = std::function<bool(const MessageBoxText& question)>;

// Reads path (exactly one record, else refused with "import_fail_text" and nothing changes) and
// brings it under the rules every profile keeps (correctProfile). When that changed anything,
// confirm is asked kImportCorrectedQuestion first: a "no" imports nothing and asks for no apply;
// without confirm the import goes on and says so with "profile_corrected_text". Then re-creates
// its macros and saves macro.data when it added any, appends the profile under a unique name,
// makes it current with fullApply set, and saves pro.data. Refused with "profile_limit_text",
// before anything changes, when the list is full.
ProfileOperationResult importProfile(SharedProfiles& profiles, MacroList& macros, const std::filesystem::path& path,
                                     const ImportConfirmation& confirm = {});

} // namespace kestrova
