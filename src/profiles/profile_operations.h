#pragma once
// The profile buttons of the device page as operations on the shared profiles: add, delete,
// rename, restore to defaults, select, export (import is in profile_import.h). Each changes the
// data under the page's mutex, writes files after letting go of it, and answers with what the
// window still has to do: a message box, the list control's change, the entry to show, a view
// refresh, an apply request. The operations never open a window; the name dialog, the
// confirmations and the file dialogs come before them.
//
// An operation that makes another profile current (add, delete, import, select) or rewrites the
// current one (restore) sets fullApply in the same hold of the mutex as the change, so the next
// apply sends every report for it.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "profiles/message_box_text.h"
#include "profiles/shared_profiles.h"

namespace kestrova {

inline constexpr std::string_view kOneProfileTextKey = "one_profile_text";
inline constexpr std::string_view kDeleteProfileTextKey = "delete_profile_text";
inline constexpr std::string_view kRestoreTextKey = "restore_text";
inline constexpr std::string_view kImportFailTextKey = "import_fail_text";
inline constexpr std::string_view kExportFailTextKey = "export_fail_text";
inline constexpr std::string_view kProfileLimitTextKey = "profile_limit_text";
// A profile read from a file held values the page does not offer; they were brought into range.
inline constexpr std::string_view kProfileCorrectedTextKey = "profile_corrected_text";

// The questions the window asks before deleting and restoring; a "no" ends the operation.
inline constexpr MessageBoxText kDeleteQuestion{kWarningTitleKey, kDeleteProfileTextKey};
inline constexpr MessageBoxText kRestoreQuestion{kWarningTitleKey, kRestoreTextKey};

// The file dialogs of import and export.
inline constexpr std::string_view kProfileFileFilterName = "Profile file";
inline constexpr std::string_view kProfileFilePatterns = "*.pro;*.PRO";
inline constexpr std::string_view kProfileFileExtension = "pro";
// Entries of the profile list are this high.
inline constexpr int kProfileEntryHeight = 22;

enum class ProfileListChange {
    None,
    Append, // add an entry with entryText at the end (its position is entry)
    Remove, // remove entry `entry`
    Rename, // set the text of entry `entry` to entryText
};

struct ProfileOperationResult {
    // False: refused, failed or nothing to do, and nothing changed.
    bool done = false;
    // A refusal or a failure to show.
    std::optional<MessageBoxText> message;

    ProfileListChange listChange = ProfileListChange::None;
    std::size_t entry = 0;
    std::u16string entryText;

    // Select this entry in the list without a notification: that profile is current already.
    std::optional<std::size_t> selectEntry;
    bool refreshView = false;
    // Post the apply request (fullApply is already set where the operation needs it).
    bool requestApply = false;

    // Import only: macros re-created into the macro list. The operations that change the list
    // ask the background saver to write pro.data (after macro.data for an import); a write that
    // fails is reported by the saver and the change stays in memory for the next save.
    std::size_t macrosAdded = 0;
    // Why a file could not be read or written, for the trace.
    std::string error;
};

// The names of the profiles in list order, for the name dialog.
std::vector<std::u16string> profileNames(SharedProfiles& profiles);
// The current profile's name; empty while the list is.
std::u16string selectedProfileName(SharedProfiles& profiles);

// Appends a default profile named name and makes it current. Refused with the name dialog's
// message when the name is not acceptable, and with "profile_limit_text" when the list is full.
ProfileOperationResult addProfile(SharedProfiles& profiles, std::u16string_view name);

// The refusal of a delete, checked before asking: the list holds only one profile.
std::optional<MessageBoxText> deleteRefusal(SharedProfiles& profiles);

// Removes the current profile; the one now at its position, or the new last one, becomes
// current. Refused with "one_profile_text" while the list holds only one profile.
ProfileOperationResult deleteProfile(SharedProfiles& profiles);

// Gives the current profile a new name and saves at once; nothing is sent to the mouse. Refused
// with the name dialog's message when the name is not acceptable.
ProfileOperationResult renameProfile(SharedProfiles& profiles, std::u16string_view name);

// Returns the current profile to the defaults; its name stays.
ProfileOperationResult restoreProfile(SharedProfiles& profiles);

// What the apply after a selection sends: everything (the user's choice in the list), or only
// what differs from what the mouse was last given (a profile the application rules chose, so
// that following the focus costs a few reports).
enum class SelectionApply { Full, ChangesOnly };
// The profile list's selection: profile index becomes current. Nothing for an index outside
// the list.
ProfileOperationResult selectProfile(SharedProfiles& profiles, std::size_t index,
                                     SelectionApply apply = SelectionApply::Full);

// Takes the current profile's record and has the background saver write it to path
// (atomically), so that the thread that asks never waits for the disk; done says the write was
// asked for. A write that fails goes to failed (on the saver's thread, with the reason), which
// is the window's cue for "export_fail_text", and to the saver's failure handler; nothing else
// changes either way. Exports to one path that have not started yet coalesce into the newest.
using ExportFailed = std::function<void(const std::string& error)>;
ProfileOperationResult exportProfile(SharedProfiles& profiles, const std::filesystem::path& path,
                                     ExportFailed failed = {});

// path with ".pro" added when it has no extension, for save dialogs that do not add one.
std::filesystem::path withProfileExtension(std::filesystem::path path);

} // namespace kestrova
