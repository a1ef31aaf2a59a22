#include "profiles/profile_store.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "common/unique_name.h"
#include "profiles/profile_defaults.h"
#include "profiles/profile_ranges.h"
#include "common/unicode_text.h"

namespace kestrova {

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMaxFileSize = store_layout::kRecords + kMaxStoredProfiles * profile_layout::kSize;

// Names are compared as they will be stored, so that a cut name cannot end up a duplicate.
std::u16string storableName(std::u16string name)
{
    if (name.size() > kMaxProfileNameLength)
        name.resize(kMaxProfileNameLength);
    return name;
}

void appendError(std::string& error, const std::string& text)
{
    if (!error.empty())
        error += "; ";
    error += text;
}

} // namespace

ProfileStore::ProfileStore(const StoreFiles& files, fs::path filePath)
    : files_(&files), path_(std::move(filePath))
{
}

fs::path ProfileStore::filePathIn(const StoreFiles& files, const fs::path& dataFolder)
{
    return files.storeFolder(dataFolder) / "pro.data";
}

ProfileStoreLoad ProfileStore::load(TextLookup& texts)
{
    using namespace store_layout;
    ProfileStoreLoad result;
    profiles_.clear();
    selectedProfile_ = 0;
    reserved_.clear();

    std::error_code ec;
    std::string readError;
    std::optional<std::vector<std::uint8_t>> bytes;
    files_->removeLeftoverTemporaries(path_);
    if (fs::exists(path_, ec)) {
        bytes = files_->readWhole(path_, kMaxFileSize, &readError);
        if (!bytes)
            appendError(result.error, readError);
    }

    const std::size_t count =
        bytes && bytes->size() >= kRecords ? (bytes->size() - kRecords) / profile_layout::kSize : 0;
    if (count > 0) {
        const ConstBytes file(*bytes);
        result.droppedBytes = (file.size() - kRecords) % profile_layout::kSize;
        selectedProfile_ = readU32(file, kSelectedProfile);
        // The reserved area means nothing to us but is handed back as found. It is half a
        // megabyte and nearly always zeros: only what comes before its trailing zeros is kept.
        const auto area = file.subspan(kReservedArea, kReservedAreaSize);
        const auto lastSet = std::find_if(area.rbegin(), area.rend(), [](std::uint8_t b) { return b != 0; });
        reserved_.assign(area.begin(), lastSet.base());
        profiles_.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            // Read in place: a record is 100 KB, and a copy on the stack stays resident.
            readProfileConfig(file.subspan(kRecords + i * profile_layout::kSize), profiles_.emplace_back());
            if (bringProfileIntoRange(profiles_.back()))
                ++result.correctedProfiles;
        }
        if (selectedProfile_ >= profiles_.size())
            selectedProfile_ = 0;
        result.fromFile = true;
        return result;
    }

    // Nothing usable: start over with one default profile, kept on disk at once. A file that
    // holds something we cannot use is moved aside first rather than overwritten, so that
    // whatever it held can still be recovered.
    addDefaultProfile(texts);
    const bool unusableFile = fs::exists(path_, ec) && (!bytes || !bytes->empty());
    if (unusableFile) {
        if (bytes)
            appendError(result.error, path_.string() + " holds no whole profile");
        std::string moveError;
        const std::optional<MovedAside> moved = files_->moveAside(path_, &moveError);
        if (!moved) {
            appendError(result.error, moveError);
            return result;
        }
        result.movedAside = moved->copy;
        if (!moved->removedCopy.empty())
            appendError(result.error, "the oldest copy, " + moved->removedCopy.string() + ", was removed to make room");
    }
    std::string saveError;
    if (!save(&saveError))
        appendError(result.error, saveError);
    return result;
}

std::size_t ProfileStore::fileImageSize() const { return store_layout::kRecords + profiles_.size() * profile_layout::kSize; }

void ProfileStore::writeFileImageInto(std::vector<std::uint8_t>& image) const
{
    using namespace store_layout;
    // Every byte is written below; a buffer that grows here gets zeros first, as a new one does.
    image.resize(fileImageSize());
    const Bytes out(image);
    writeU32(out, kSelectedProfile, selectedProfile_);
    const auto area = image.begin() + kReservedArea;
    std::fill(std::copy(reserved_.begin(), reserved_.end(), area), area + kReservedAreaSize, std::uint8_t{0});
    for (std::size_t i = 0; i < profiles_.size(); ++i)
        writeProfileConfig(out.subspan(kRecords + i * profile_layout::kSize, profile_layout::kSize), profiles_[i]);
}

std::vector<std::uint8_t> ProfileStore::fileImage() const
{
    std::vector<std::uint8_t> image(fileImageSize(), 0);
    writeFileImageInto(image);
    return image;
}

bool ProfileStore::writeFileImage(const StoreFiles& files, const fs::path& path, std::span<const std::uint8_t> image, std::string* error)
{
    // The store folder may have been removed since start-up.
    std::error_code ec;
    if (path.has_parent_path() && !fs::is_directory(path.parent_path(), ec))
        fs::create_directories(path.parent_path(), ec);
    return files.writeAtomically(path, image, error);
}

bool ProfileStore::save(std::string* error) const { return writeFileImage(*files_, path_, fileImage(), error); }

bool ProfileStore::selectProfile(std::size_t index)
{
    if (index >= profiles_.size())
        return false;
    selectedProfile_ = static_cast<std::uint32_t>(index);
    return true;
}

std::size_t ProfileStore::appendProfile(ProfileConfig record)
{
    profiles_.push_back(std::move(record));
    return profiles_.size() - 1;
}

std::size_t ProfileStore::addDefaultProfile(TextLookup& texts)
{
    std::u16string name = storableName(texts.text("add_profile_text") + decimalText(profiles_.size() + 1));
    if (profileNameExists(name))
        name = makeUniqueProfileName(name);
    return appendProfile(defaultProfile(name));
}

std::size_t ProfileStore::appendImportedProfile(ProfileConfig record)
{
    const std::u16string name = makeUniqueProfileName(storableName(wideText(record.profileName)));
    setWideText(record.profileName, name);
    return appendProfile(std::move(record));
}

bool ProfileStore::removeProfile(std::size_t index)
{
    if (index >= profiles_.size())
        return false;
    profiles_.erase(profiles_.begin() + static_cast<std::ptrdiff_t>(index));
    if (index < selectedProfile_)
        --selectedProfile_;
    if (selectedProfile_ >= profiles_.size())
        selectedProfile_ = profiles_.empty() ? 0 : static_cast<std::uint32_t>(profiles_.size() - 1);
    return true;
}

bool ProfileStore::profileNameExists(std::u16string_view name) const
{
    for (const ProfileConfig& p : profiles_)
        if (sameNameIgnoringCase(wideText(p.profileName), name))
            return true;
    return false;
}

std::u16string ProfileStore::makeUniqueProfileName(std::u16string_view name) const
{
    return makeUniqueName(name, kMaxUniqueProfileNameLength,
                          [this](std::u16string_view candidate) { return profileNameExists(candidate); });
}

} // namespace kestrova
