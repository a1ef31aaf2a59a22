/*
 * Carries out the operations on the profile list and describes each outcome in a
 * ProfileOperationResult, from which the caller updates its list and view and starts an apply. The
 * store is read and changed only inside callbacks given to withLock or withLockAndFullApply, and
 * saves are requested after those callbacks have returned. Add, delete, restore and a full
 * selection also set fullApply under the lock, while rename leaves the apply alone. A refused
 * operation changes nothing and carries only a message.
 */
#include "profiles/profile_operations.h"

#include <memory>
#include <utility>

#include "profiles/profile_defaults.h"
#include "profiles/profile_name_rules.h"

namespace kestrova {

namespace {

// The dialog's rules against the live list, without copying its names.
ProfileNameCheck checkAgainst(std::u16string_view name, const ProfileStore& store)
{
    // The empty list limits this to the empty and length tests; the store then answers the
    // duplicate test itself.
    const ProfileNameCheck check = checkProfileName(name, {});
    if (check != ProfileNameCheck::Accepted)
        return check;
    return store.profileNameExists(name) ? ProfileNameCheck::Taken : ProfileNameCheck::Accepted;
}

ProfileOperationResult refused(MessageBoxText message)
{
    ProfileOperationResult result;
    result.message = message;
    return result;
}

} // namespace

std::vector<std::u16string> profileNames(SharedProfiles& profiles)
{
    // Returns the names as strings of their own, so they can be used after the lock is released,
    // though the list may have changed by then.
    return profiles.withLock([](ProfileStore& store, ProfileConfig&) {
        std::vector<std::u16string> names;
        names.reserve(store.profileCount());
        for (const ProfileConfig& p : store.profiles())
            names.push_back(wideText(p.profileName));
        return names;
    });
}

std::u16string selectedProfileName(SharedProfiles& profiles)
{
    return profiles.withLock([](ProfileStore& store, ProfileConfig&) {
        // An empty list has no selected record to read, so it gives an empty name.
        return store.profileCount() == 0 ? std::u16string() : wideText(store.selectedRecord().profileName);
    });
}

ProfileOperationResult addProfile(SharedProfiles& profiles, std::u16string_view name)
{
    // Built before taking the mutex; a record is too large for the stack.
    auto record = std::make_unique<ProfileConfig>();
    resetProfileToDefaults(*record);
    // The name is not checked yet. One that is too long is cut here, but the check below sees the
    // full name and refuses it, so the cut record is never added.
    setWideText(record->profileName, name);

    ProfileOperationResult result;
    // The check and the append share one lock, so no other thread can take the name or the last
    // free place between them.
    const auto refusal = profiles.withLockAndFullApply([&](ProfileStore& store, bool& fullApply) {
        std::optional<MessageBoxText> message = profileNameRefusal(checkAgainst(name, store));
        // A bad name is reported before a full list, so the limit message appears only for a name
        // that would have been accepted.
        if (!message && store.profileCount() >= kMaxStoredProfiles)
            message = warningBox(kProfileLimitTextKey);
        if (message)
            return message;
        result.entry = store.appendProfile(std::move(*record));
        store.selectProfile(result.entry);
        fullApply = true;
        return message;
    });
    if (refusal)
        return refused(*refusal);

    result.done = true;
    result.listChange = ProfileListChange::Append;
    // Equals the name in the record, since a name that would have been cut was refused above.
    result.entryText = std::u16string(name);
    result.selectEntry = result.entry;
    result.refreshView = true;
    result.requestApply = true;
    // Saved now (in the background) rather than by the apply, which is dropped while no mouse is
    // connected: a new profile must not be lost when the program ends first.
    profiles.requestSave();
    return result;
}

// Lets a caller find out beforehand whether a delete would be refused. The answer can be out of
// date once the lock is released, so deleteProfile tests the count again.
std::optional<MessageBoxText> deleteRefusal(SharedProfiles& profiles)
{
    const std::size_t count = profiles.withLock([](ProfileStore& store, ProfileConfig&) { return store.profileCount(); });
    if (count <= 1)
        return warningBox(kOneProfileTextKey);
    return std::nullopt;
}

ProfileOperationResult deleteProfile(SharedProfiles& profiles)
{
    ProfileOperationResult result;
    const bool removed = profiles.withLockAndFullApply([&](ProfileStore& store, bool& fullApply) {
        // At least one profile must remain: with two in the list one may go, with one the delete
        // is refused.
        if (store.profileCount() <= 1)
            return false;
        // Read before the removal, because the selection is read anew afterwards: entry is the
        // position that went, selectEntry the one selected now.
        result.entry = store.selectedProfile();
        store.removeProfile(result.entry);
        result.selectEntry = store.selectedProfile();
        fullApply = true;
        return true;
    });
    if (!removed)
        return refused(warningBox(kOneProfileTextKey));

    result.done = true;
    result.listChange = ProfileListChange::Remove;
    result.refreshView = true;
    result.requestApply = true;
    // As with add: a deleted profile must stay deleted even if no apply runs before the end.
    profiles.requestSave();
    return result;
}

ProfileOperationResult renameProfile(SharedProfiles& profiles, std::u16string_view name)
{
    ProfileOperationResult result;
    // Has three outcomes: a message when the name is refused, no message with done set when
    // renamed, and no message without done when the list is empty.
    const auto refusal = profiles.withLock([&](ProfileStore& store, ProfileConfig&) -> std::optional<MessageBoxText> {
        if (store.profileCount() == 0)
            return std::nullopt;
        if (auto message = profileNameRefusal(checkAgainst(name, store)))
            return message;
        setWideText(store.selectedRecord().profileName, name);
        result.entry = store.selectedProfile();
        result.done = true;
        return std::nullopt;
    });
    if (refusal)
        return refused(*refusal);
    // Empty list: the caller gets a result without a message, and no save is requested.
    if (!result.done)
        return result;

    result.listChange = ProfileListChange::Rename;
    result.entryText = std::u16string(name);
    // The name never goes to the mouse, so no apply would ever save it.
    profiles.requestSave();
    return result;
}

// Asks for no save here, unlike add, delete and rename. The reset keeps the name, so the result
// reports no list change either.
ProfileOperationResult restoreProfile(SharedProfiles& profiles)
{
    ProfileOperationResult result;
    result.done = profiles.withLockAndFullApply([](ProfileStore& store, bool& fullApply) {
        if (store.profileCount() == 0)
            return false;
        resetProfileToDefaults(store.selectedRecord());
        fullApply = true;
        return true;
    });
    // Both flags follow done, so an empty list causes neither a redraw nor an apply.
    result.refreshView = result.done;
    result.requestApply = result.done;
    return result;
}

ProfileOperationResult selectProfile(SharedProfiles& profiles, std::size_t index, SelectionApply apply)
{
    ProfileOperationResult result;
    result.done = profiles.withLockAndFullApply([&](ProfileStore& store, bool& fullApply) {
        // An index the store refuses ends the operation before fullApply is touched, and the
        // result then asks for nothing.
        if (!store.selectProfile(index))
            return false;
        // A full apply already asked for stays asked for.
        if (apply == SelectionApply::Full)
            fullApply = true;
        return true;
    });
    if (!result.done)
        return result;
    result.selectEntry = index;
    result.refreshView = true;
    result.requestApply = true;
    return result;
}

ProfileOperationResult exportProfile(SharedProfiles& profiles, const std::filesystem::path& path, ExportFailed failed)
{
    // The image is taken under the mutex; the saver writes it after it is released.
    std::optional<std::vector<std::uint8_t>> image =
        profiles.withLock([](ProfileStore& store, ProfileConfig&) -> std::optional<std::vector<std::uint8_t>> {
            // Without a profile there is nothing to export; the result comes back with neither
            // done nor a message.
            if (store.profileCount() == 0)
                return std::nullopt;
            return profileImage(store.selectedRecord());
        });
    ProfileOperationResult result;
    if (!image)
        return result;
    // The job owns its copies of the path and the image, so later edits to the profile do not
    // reach the file. It holds files only as a pointer, so that object must still exist when the
    // job runs.
    profiles.saver().request("export " + path.string(),
                             [files = &profiles.files(), path, image = std::move(*image),
                              failed = std::move(failed)](std::string& error) {
                                 const bool written = files->writeAtomically(path, image, &error);
                                 // The user must not believe a profile was kept in a file that was never written.
                                 if (!written && failed)
                                     failed(error);
                                 return written;
                             });
    // Means that the write was handed to the saver, not that the file exists; a later failure is
    // told only through failed and the job's own error.
    result.done = true;
    return result;
}

std::filesystem::path withProfileExtension(std::filesystem::path path)
{
    // A path that ends in a separator has no file name and stays as it is. Anything after a last
    // dot counts as an extension, so "game" gets one added while "game.v2" is left alone.
    if (!path.has_extension() && path.has_filename())
        path += std::string(".") + std::string(kProfileFileExtension);
    return path;
}

} // namespace kestrova
