#include "profiles/shared_profiles.h"

#include <utility>
#include <vector>

#include "protocol/apply_profile.h"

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
    // Every field the read-back decoders write, and no other.
    auto merge = [&](auto member) { mergeField(before.*member, after.*member, live.*member, last.*member); };
    merge(&ProfileConfig::pollingRate);
    merge(&ProfileConfig::highSpeedPollingRate);
    merge(&ProfileConfig::liftOffDistance);
    merge(&ProfileConfig::rippleControl);
    merge(&ProfileConfig::angleSnap);
    merge(&ProfileConfig::motionSync);
    merge(&ProfileConfig::stageEnabled);
    merge(&ProfileConfig::dpiValue);
    merge(&ProfileConfig::dpiValueCopy);
    merge(&ProfileConfig::currentStage);
    merge(&ProfileConfig::dpiColour);
    merge(&ProfileConfig::lightMode);
    merge(&ProfileConfig::breathSpeed);
    merge(&ProfileConfig::lightBrightness);
    merge(&ProfileConfig::sleepTimer);
    merge(&ProfileConfig::lightColour);
    merge(&ProfileConfig::lightOffTimer);
    merge(&ProfileConfig::debounceTime);
}

namespace {

constexpr const char* kStoreWrite = "profiles";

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
    std::lock_guard lock(mutex_);
    store_ = std::move(fresh);
    if (store_.profileCount() > 0)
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

std::optional<JobSnapshot> SharedProfiles::takeSnapshot()
{
    std::lock_guard lock(mutex_);
    if (store_.profileCount() == 0)
        return std::nullopt;
    std::optional<JobSnapshot> snapshot{std::in_place};
    snapshot->selectedProfile = store_.selectedProfile();
    snapshot->selected = store_.selectedRecord();
    snapshot->lastApplied = *lastApplied_;
    snapshot->fullApply = std::exchange(fullApply_, false);
    snapshot->unconfirmed = unconfirmed_;
    return snapshot;
}

void SharedProfiles::setLastApplied(const ProfileConfig& sent)
{
    std::lock_guard lock(mutex_);
    *lastApplied_ = sent;
}

void SharedProfiles::storeApplied(const JobSnapshot& sent, const ApplyResult& result)
{
    std::lock_guard lock(mutex_);
    settleUnconfirmed(unconfirmed_, result);
    if (result.reachedMouse()) {
        *lastApplied_ = sent.selected;
        return;
    }
    recordDelivered(result, sent.selected, *lastApplied_);
    if (sent.fullApply)
        fullApply_ = true;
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
    std::lock_guard lock(mutex_);
    markRead(unconfirmed_, result.read);
    // If another profile was selected meanwhile, the mouse's state still goes into lastApplied,
    // but the newly selected record is left as the user made it.
    if (store_.profileCount() > 0 && store_.selectedProfile() == from.selectedProfile) {
        mergeReadBack(from.selected, reported, store_.selectedRecord(), *lastApplied_);
    } else {
        auto scratch = std::make_unique<ProfileConfig>(from.selected);
        mergeReadBack(from.selected, reported, *scratch, *lastApplied_);
    }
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
