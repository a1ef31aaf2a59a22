#include "profiles/profile_import.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "profiles/profile_file.h"
#include "profiles/profile_ranges.h"
#include "protocol/button_functions.h"

namespace kestrova {

namespace {

// The same macro: its name and its actions byte for byte. The repeat is the button's, and an
// imported macro only keeps a note of it.
bool sameMacro(const MacroRecord& a, const MacroRecord& b)
{
    return a.name == b.name && a.actionCount == b.actionCount && a.actions == b.actions;
}

} // namespace

std::size_t recreateImportedMacros(ProfileConfig& record, MacroList& macros)
{
    std::size_t added = 0;
    // What this import appended, as the file had it, so that two buttons with one macro share it.
    std::vector<std::pair<MacroRecord, std::size_t>> appended;
    for (std::size_t slot = 1; slot <= kImportedMacroSlots; ++slot) {
        ButtonBinding& binding = buttonSlot(record, slot);
        if (binding.functionCode != kFunctionMacro)
            continue;
        MacroRecord macro;
        macro.name = binding.macroName;
        macro.importedRepeat = binding.macroRepeat;
        // The file is not to be trusted: the macro list and the editor rely on at most 190.
        macro.actionCount = std::min<std::uint32_t>(binding.macroActionCount, kMaxMacroActions);
        macro.actions = binding.macroActions;
        // A profile exported from this list brings its own macros back: they are used, not copied.
        std::optional<std::size_t> same;
        if (const std::optional<std::size_t> found = macros.findMacro(wideText(binding.macroName));
            found && sameMacro(macros.macro(*found), macro))
            same = found;
        for (const auto& [earlier, index] : appended)
            if (!same && sameMacro(earlier, macro))
                same = index;
        if (same) {
            setWideText(binding.macroName, wideText(macros.macro(*same).name));
            binding.macroListIndex = static_cast<std::int32_t>(*same);
            continue;
        }
        const MacroRecord asRead = macro;
        const std::u16string name = macros.makeUniqueMacroName(wideText(binding.macroName));
        setMacroName(macro, name);
        setWideText(binding.macroName, name);
        binding.macroListIndex = static_cast<std::int32_t>(macros.append(std::move(macro)));
        appended.emplace_back(asRead, static_cast<std::size_t>(binding.macroListIndex));
        ++added;
    }
    return added;
}

ProfileOperationResult importProfile(SharedProfiles& profiles, MacroList& macros, const std::filesystem::path& path,
                                     const ImportConfirmation& confirm)
{
    ProfileOperationResult result;
    std::optional<ProfileConfig> read = readProfileFile(profiles.files(), path, &result.error);
    if (!read) {
        result.message = warningBox(kImportFailTextKey);
        return result;
    }
    auto record = std::make_unique<ProfileConfig>(std::move(*read));
    read.reset();
    const bool corrected = bringProfileIntoRange(*record);

    const bool full = profiles.withLock(
        [](ProfileStore& store, ProfileConfig&) { return store.profileCount() >= kMaxStoredProfiles; });
    if (full) {
        result.message = warningBox(kProfileLimitTextKey);
        return result;
    }
    if (corrected && confirm && !confirm(kImportCorrectedQuestion))
        return result;

    // The macro list belongs to the UI thread, so the bindings are settled before the record
    // joins the shared list; the worker only ever sees the finished profile.
    result.macrosAdded = recreateImportedMacros(*record, macros);
    // Asked for before the store's write, so that macro.data holds the macros by the time the
    // profile that names them is on disk.
    if (result.macrosAdded > 0)
        profiles.saver().request("macros", [files = &macros.files(), path = macros.filePath(),
                                                image = macros.fileImage()](std::string& error) {
            return MacroList::writeFileImage(*files, path, image, &error);
        });

    profiles.withLockAndFullApply([&](ProfileStore& store, bool& fullApply) {
        result.entry = store.appendImportedProfile(std::move(*record));
        store.selectProfile(result.entry);
        result.entryText = wideText(store.profile(result.entry).profileName);
        fullApply = true;
    });

    result.done = true;
    if (corrected && !confirm)
        result.message = warningBox(kProfileCorrectedTextKey);
    result.listChange = ProfileListChange::Append;
    result.selectEntry = result.entry;
    result.refreshView = true;
    result.requestApply = true;
    profiles.requestSave();
    return result;
}

} // namespace kestrova
