#pragma once
// The profile list, the selected record, lastApplied and fullApply, shared by the UI thread,
// the worker, the listeners and the Bluetooth notification thread behind the page's one mutex.
// The mutex is held only for copies and comparisons, never across a transport pause or a file
// write: jobs work on a snapshot, and a save copies the file image under the mutex and writes it
// after letting go.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "common/text_lookup.h"
#include "profiles/profile_store.h"
#include "common/background_saver.h"
#include "protocol/job_records.h"
#include "protocol/profile_config.h"

namespace kestrova {

class SharedProfiles final : public JobRecords {
public:
    // files must outlive the profiles.
    SharedProfiles(const StoreFiles& files, std::filesystem::path storeFile);
    const StoreFiles& files() const { return files_; }

    // Runs fn(ProfileStore&, ProfileConfig& lastApplied) with the mutex held. fn must be short:
    // no pause, no file write, no call into the page's controls.
    template <class Fn>
    decltype(auto) withLock(Fn&& fn)
    {
        std::lock_guard lock(mutex_);
        return fn(store_, *lastApplied_);
    }

    // As withLock, for changes that call for a full apply: fn(ProfileStore&, bool& fullApply)
    // sets the flag in the same hold as the change, so that no job takes the changed record
    // without it.
    template <class Fn>
    decltype(auto) withLockAndFullApply(Fn&& fn)
    {
        std::lock_guard lock(mutex_);
        return fn(store_, fullApply_);
    }

    // Loads the store file outside the mutex and puts the result in place; fullApply is set, so
    // that the first apply sends everything. lastApplied becomes the copy kept beside the store
    // (applied.data) when there is a readable one, else the selected record as a guess that no
    // settings check restores from.
    ProfileStoreLoad load(TextLookup& texts);

    void setFullApply();
    void clearFullApply();
    bool fullApply() const;

    std::optional<JobSnapshot> takeSnapshot() override;
    std::optional<JobSnapshot> peekSnapshot() override;
    bool storeMouseHeld(const JobSnapshot& from, const ProfileConfig& reported, const std::vector<ReadGroup>& lost) override;
    void setLastApplied(const ProfileConfig& sent) override;
    void storeApplied(const JobSnapshot& sent, const ApplyResult& result) override;
    void storeReadBack(const JobSnapshot& from, const ProfileConfig& reported, const ReadBackResult& result) override;

    // The blocks a read-back that did not go through storeReadBack (the Bluetooth reply) found
    // on the mouse are known again.
    void confirmRead(const std::vector<ReadGroup>& read);
    // Nothing of the mouse's state is known (a tool that has never talked to it): every group
    // is sent by the next apply, and one the connection cannot carry is not taken as there.
    void forgetMouseState();
    ChangeSet unconfirmed() const;

    // Writes the store file (not before a list was loaded or built: an empty list would wipe
    // the user's profiles). Saves from several threads at once end with the newest image on
    // disk: a save that finds another one writing leaves the write of its image to that one.
    bool save() override;

    // The same without waiting: the background saver writes the file soon after, requests made
    // meanwhile coalescing into one write. Status packets and the profile operations save this
    // way, so that neither a listener nor the UI thread waits for the disk.
    void requestSave();
    // Returns once every write requested so far is on disk (or failed).
    void flushSaves();
    // The saver the store's writes go through; a file the store depends on (the macro list that
    // an imported profile names) is written through it too, asked for first.
    BackgroundSaver& saver() { return saver_; }
    // Told (on the saver's thread) about every background write that failed.
    void setSaveFailureHandler(std::function<void(const std::string& error)> handler);

    // Told the outcome of every write of the store file, on the thread that wrote it. Set once,
    // before any save; the observer must not block.
    void setSaveObserver(std::function<void(bool written)> observer) { saveObserver_ = std::move(observer); }

    // Writes what is still requested before it goes.
    ~SharedProfiles();
    SharedProfiles(const SharedProfiles&) = delete;
    SharedProfiles& operator=(const SharedProfiles&) = delete;

private:
    bool writeStore(std::string* error);
    // Mutex held.
    std::optional<JobSnapshot> snapshotLocked();
    // lastApplied to applied.data, on the saver's thread; nothing while it is only a guess.
    void requestAppliedSave();
    std::filesystem::path appliedPath() const;
    void saveFailed(const std::string& error);

    const StoreFiles& files_;
    mutable std::mutex mutex_;
    ProfileStore store_;
    // A record is 101,540 bytes; keep it off the stack of whoever builds this.
    std::unique_ptr<ProfileConfig> lastApplied_;
    bool fullApply_ = false;
    ChangeSet unconfirmed_;
    bool lastAppliedKnown_ = false;

    std::function<void(bool written)> saveObserver_;
    std::atomic<bool> saving_{false};
    std::atomic<std::uint64_t> saveRequests_{0};

    std::mutex failureMutex_;
    std::function<void(const std::string&)> failureHandler_;
    // Last: it writes what is pending before anything above goes.
    BackgroundSaver saver_;
};

// Read-back fields are copied from `after` into lastApplied where the read-back changed them
// (after differs from before), and into the live record where the record still holds the value
// the read-back started from (an edit made meanwhile is kept and stays pending).
void mergeReadBack(const ProfileConfig& before, const ProfileConfig& after, ProfileConfig& live,
                   ProfileConfig& lastApplied);

} // namespace kestrova
