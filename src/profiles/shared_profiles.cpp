#include "profiles/shared_profiles.h"

#include <utility>
#include <vector>

#include "profiles/profile_defaults.h"
#include "profiles/profile_file.h"
#include "profiles/profile_ranges.h"
#include "protocol/apply_profile.h"
#include "protocol/read_back_check.h"

namespace kestrova {

namespace {

template <class T>
void mergeField(const T& before, const T& after, T& live, T& last)
{
    if (after == before)
        return;
    last = after;
    if (live == before)
        live = after;
}

// Stage by stage, so that an edit of one stage does not hold back what the mouse reported for
// another.
template <class T, std::size_t N>
void mergeField(const std::array<T, N>& before, const std::array<T, N>& after, std::array<T, N>& live,
                std::array<T, N>& last)
{
    for (std::size_t i = 0; i < N; ++i)
        mergeField(before[i], after[i], live[i], last[i]);
}

} // namespace

void mergeReadBack(const ProfileConfig& before, const ProfileConfig& after, ProfileConfig& live,
                   ProfileConfig& last)
{
    forEachReadBackField([&](ReadGroup, std::string_view, auto member) {
        mergeField(before.*member, after.*member, live.*member, last.*member);
    });
}

namespace {

constexpr const char* kStoreWrite = "profiles";
constexpr const char* kAppliedWrite = "applied";
// Beside pro.data: the record the mouse was last given, in the .pro file's layout.
constexpr const char* kAppliedFile = "applied.data";

// The readable settings as a mouse holds them after losing its own.
bool holdsDefaults(const ProfileConfig& reported)
{
    auto defaults = std::make_unique<ProfileConfig>();
    resetProfileToDefaults(*defaults);
    return compareReadBack(*defaults, reported, true).empty();
}

} // namespace

SharedProfiles::SharedProfiles(const StoreFiles& files, std::filesystem::path storeFile)
    : files_(files), store_(files, std::move(storeFile)), lastApplied_(std::make_unique<ProfileConfig>()),
      saver_("saver", [this](const std::string&, const std::string& error) { saveFailed(error); })
{
}

ProfileStoreLoad SharedProfiles::load(TextLookup& texts)
{
    std::filesystem::path path;
    {
        std::lock_guard lock(mutex_);
        path = store_.filePath();
    }
    // Loading may write a default store; that happens outside the mutex, on a store no one
    // else sees yet.
    ProfileStore fresh(files_, path);
    ProfileStoreLoad result = fresh.load(texts);
    // A missing or unreadable copy means that nothing is known of the mouse, never a guess.
    auto kept = std::make_unique<ProfileConfig>();
    const bool known = readProfileFile(files_, path.parent_path() / kAppliedFile, *kept);
    std::lock_guard lock(mutex_);
    store_ = std::move(fresh);
    lastAppliedKnown_ = known;
    if (known)
        lastApplied_.swap(kept);
    else if (store_.profileCount() > 0)
        *lastApplied_ = store_.selectedRecord();
    fullApply_ = true;
    return result;
}

void SharedProfiles::setFullApply()
{
    std::lock_guard lock(mutex_);
    fullApply_ = true;
}

void SharedProfiles::clearFullApply()
{
    std::lock_guard lock(mutex_);
    fullApply_ = false;
}

bool SharedProfiles::fullApply() const
{
    std::lock_guard lock(mutex_);
    return fullApply_;
}

std::optional<JobSnapshot> SharedProfiles::snapshotLocked()
{
    if (store_.profileCount() == 0)
        return std::nullopt;
    std::optional<JobSnapshot> snapshot{std::in_place};
    snapshot->selectedProfile = store_.selectedProfile();
    snapshot->selected = store_.selectedRecord();
    snapshot->lastApplied = *lastApplied_;
    snapshot->fullApply = fullApply_;
    snapshot->unconfirmed = unconfirmed_;
    snapshot->lastAppliedKnown = lastAppliedKnown_;
    return snapshot;
}

std::optional<JobSnapshot> SharedProfiles::takeSnapshot()
{
    std::lock_guard lock(mutex_);
    std::optional<JobSnapshot> snapshot = snapshotLocked();
    if (snapshot)
        fullApply_ = false;
    return snapshot;
}

std::optional<JobSnapshot> SharedProfiles::peekSnapshot()
{
    std::lock_guard lock(mutex_);
    return snapshotLocked();
}

bool SharedProfiles::storeMouseHeld(const JobSnapshot&, const ProfileConfig& reported, const std::vector<ReadGroup>& lost)
{
    // A mouse changes one setting at a time by itself (its DPI button, a polling or lighting
    // key), and reports it; two groups gone at once, or the factory's values, mean that it lost
    // everything, the buttons and macros included.
    const bool whole = lost.size() >= 2 || (!lost.empty() && holdsDefaults(reported));
    {
        std::lock_guard lock(mutex_);
        for (ReadGroup group : lost)
            copyReadGroup(group, reported, *lastApplied_);
        if (whole)
            fullApply_ = true;
    }
    requestAppliedSave();
    return whole;
}

void SharedProfiles::setLastApplied(const ProfileConfig& sent)
{
    {
        std::lock_guard lock(mutex_);
        *lastApplied_ = sent;
        lastAppliedKnown_ = true;
    }
    requestAppliedSave();
}

void SharedProfiles::storeApplied(const JobSnapshot& sent, const ApplyResult& result)
{
    {
        std::lock_guard lock(mutex_);
        settleUnconfirmed(unconfirmed_, result);
        if (result.reachedMouse()) {
            *lastApplied_ = sent.selected;
            lastAppliedKnown_ = true;
        } else {
            recordDelivered(result, sent.selected, *lastApplied_);
            if (!result.sent.empty())
                lastAppliedKnown_ = true;
            if (sent.fullApply)
                fullApply_ = true;
        }
    }
    requestAppliedSave();
}

namespace {

void markRead(ChangeSet& unconfirmed, const std::vector<ReadGroup>& read)
{
    for (ReadGroup g : read) {
        switch (g) {
        case ReadGroup::Polling: unconfirmed.polling = false; break;
        case ReadGroup::Dpi: unconfirmed.dpi = false; break;
        case ReadGroup::Lighting: unconfirmed.lighting = false; break;
        }
    }
}

} // namespace

void SharedProfiles::confirmRead(const std::vector<ReadGroup>& read)
{
    std::lock_guard lock(mutex_);
    markRead(unconfirmed_, read);
}

void SharedProfiles::forgetMouseState()
{
    std::lock_guard lock(mutex_);
    unconfirmed_ = ChangeSet::all();
}

ChangeSet SharedProfiles::unconfirmed() const
{
    std::lock_guard lock(mutex_);
    return unconfirmed_;
}

void SharedProfiles::storeReadBack(const JobSnapshot& from, const ProfileConfig& reported, const ReadBackResult& result)
{
    {
        std::lock_guard lock(mutex_);
        markRead(unconfirmed_, result.read);
        // If another profile was selected meanwhile, the mouse's state still goes into
        // lastApplied, but the newly selected record is left as the user made it.
        if (store_.profileCount() > 0 && store_.selectedProfile() == from.selectedProfile) {
            mergeReadBack(from.selected, reported, store_.selectedRecord(), *lastApplied_);
            // What the page cannot show is brought into the rules in the record only:
            // lastApplied keeps what the mouse said, so the corrected value is sent by the next
            // apply.
            bringReadBackIntoRange(store_.selectedRecord());
        } else {
            auto scratch = std::make_unique<ProfileConfig>(from.selected);
            mergeReadBack(from.selected, reported, *scratch, *lastApplied_);
        }
    }
    requestAppliedSave();
}

std::filesystem::path SharedProfiles::appliedPath() const { return store_.filePath().parent_path() / kAppliedFile; }

void SharedProfiles::requestAppliedSave()
{
    saver_.request(kAppliedWrite, [this](std::string& error) {
        std::unique_ptr<ProfileConfig> copy;
        std::filesystem::path path;
        {
            std::lock_guard lock(mutex_);
            if (!lastAppliedKnown_ || store_.profileCount() == 0)
                return true;
            copy = std::make_unique<ProfileConfig>(*lastApplied_);
            path = appliedPath();
        }
        return writeProfileFile(files_, path, *copy, &error);
    });
}

bool SharedProfiles::save() { return writeStore(nullptr); }

bool SharedProfiles::writeStore(std::string* error)
{
    saveRequests_.fetch_add(1);
    bool written = true;
    // Whoever holds saving_ writes; a save that comes in meanwhile only counts itself, and the
    // writer goes round again until no request is left behind its last image.
    while (!saving_.exchange(true)) {
        const std::uint64_t covered = saveRequests_.load();
        // The buffer is made (zeroed, its pages touched) before the mutex is taken: for a store
        // of 200 profiles that is 20 ms that the UI thread and the listeners would wait for.
        std::vector<std::uint8_t> image(withLock([](ProfileStore& store, ProfileConfig&) { return store.fileImageSize(); }), 0);
        std::filesystem::path path;
        {
            std::lock_guard lock(mutex_);
            if (store_.profileCount() == 0) {
                saving_.store(false);
                return false;
            }
            store_.writeFileImageInto(image);
            path = store_.filePath();
        }
        written = ProfileStore::writeFileImage(files_, path, image, error);
        saving_.store(false);
        if (saveObserver_)
            saveObserver_(written);
        if (saveRequests_.load() == covered)
            break;
    }
    return written;
}

void SharedProfiles::requestSave()
{
    // A store that was never loaded or built is not written, and that is no failure.
    saver_.request(kStoreWrite, [this](std::string& error) { return writeStore(&error) || error.empty(); });
    // Status packets change lastApplied with the record.
    requestAppliedSave();
}

void SharedProfiles::flushSaves() { saver_.flush(); }

void SharedProfiles::setSaveFailureHandler(std::function<void(const std::string& error)> handler)
{
    std::lock_guard lock(failureMutex_);
    failureHandler_ = std::move(handler);
}

void SharedProfiles::saveFailed(const std::string& error)
{
    std::lock_guard lock(failureMutex_);
    if (failureHandler_)
        failureHandler_(error);
}

SharedProfiles::~SharedProfiles() { flushSaves(); }

} // namespace kestrova
