#pragma once
// The user's profiles and the file that keeps them (ms_5/pro.data): a 4-byte selected position,
// a reserved area kept byte for byte, then the records in list order.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/store_files.h"
#include "common/text_lookup.h"
#include "protocol/profile_config.h"

namespace kestrova {

namespace store_layout {
inline constexpr std::size_t kSelectedProfile = 0;
inline constexpr std::size_t kReservedArea = 4;
inline constexpr std::size_t kReservedAreaSize = 507700;
inline constexpr std::size_t kRecords = 507704;
static_assert(kReservedArea + kReservedAreaSize == kRecords);
static_assert(kReservedAreaSize == 5 * profile_layout::kSize);
} // namespace store_layout

// Longer stores are refused when loading, so that a stray huge file cannot exhaust memory.
inline constexpr std::size_t kMaxStoredProfiles = 1000;
inline constexpr std::size_t kMaxProfileNameLength = 99;
// A name made unique by a suffix is kept this short.
inline constexpr std::size_t kMaxUniqueProfileNameLength = 49;

// What load found. Without a usable file the store holds one default profile and has tried to
// write it; error then says why the file was not used and whether that write failed.
struct ProfileStoreLoad {
    bool fromFile = false;
    std::size_t droppedBytes = 0; // a short last record that was left out
    std::size_t correctedProfiles = 0; // records whose values were brought into range
    std::string error;
    // Where an existing file we could not use was moved (pro.data.bad, pro.data.bad.1, ...), if
    // one was.
    std::filesystem::path movedAside;
};

// Not thread-safe: the page guards it with its mutex. To save without holding that mutex
// across the file write, take fileImage() under the mutex and hand it to writeFileImage().
class ProfileStore {
public:
    // files must outlive the store.
    ProfileStore(const StoreFiles& files, std::filesystem::path filePath);

    // The file's place under a Data folder; creates the "ms_5" folder when missing.
    static std::filesystem::path filePathIn(const StoreFiles& files, const std::filesystem::path& dataFolder);
    const std::filesystem::path& filePath() const { return path_; }
    const StoreFiles& files() const { return *files_; }

    // Replaces the list from the file. A missing, empty or unreadable file, or one without a
    // whole record, gives one default profile, which is saved at once. A short last record is
    // dropped; a stored selection outside the list falls back to the first profile. Values
    // outside their ranges are brought into them (bringProfileIntoRange).
    ProfileStoreLoad load(TextLookup& texts);

    // Writes the whole file atomically; on failure the old file stays and error says why.
    bool save(std::string* error = nullptr) const;
    std::vector<std::uint8_t> fileImage() const;
    // The file image's size, and the image written into a buffer that already has that size
    // (resized when it has not). A zeroed buffer of the right size can be made before taking the
    // page's mutex: for a large store, making it is most of the image's cost.
    std::size_t fileImageSize() const;
    void writeFileImageInto(std::vector<std::uint8_t>& image) const;
    static bool writeFileImage(const StoreFiles& files, const std::filesystem::path& path, std::span<const std::uint8_t> image,
                               std::string* error = nullptr);

    std::size_t profileCount() const { return profiles_.size(); }
    const std::vector<ProfileConfig>& profiles() const { return profiles_; }
    ProfileConfig& profile(std::size_t index) { return profiles_.at(index); }
    const ProfileConfig& profile(std::size_t index) const { return profiles_.at(index); }

    // Always inside the list while the list is not empty (it is empty only before load).
    std::uint32_t selectedProfile() const { return selectedProfile_; }
    // False, and nothing changes, for a position outside the list.
    bool selectProfile(std::size_t index);
    ProfileConfig& selectedRecord() { return profiles_.at(selectedProfile_); }
    const ProfileConfig& selectedRecord() const { return profiles_.at(selectedProfile_); }

    // Each returns the new profile's position (the last one).
    std::size_t appendProfile(ProfileConfig record);
    // Named by the "add_profile_text" text followed by the new number of profiles, made unique.
    std::size_t addDefaultProfile(TextLookup& texts);
    // Keeps the record's own name unless a profile has it; then it gets a unique suffixed name.
    std::size_t appendImportedProfile(ProfileConfig record);

    // Later profiles move up; the selection stays on the same record, or on the new last one
    // when the selected record itself was the last. False for a position outside the list.
    bool removeProfile(std::size_t index);

    bool profileNameExists(std::u16string_view name) const;
    // name when free, else the first free "name_1", "name_2", ... (at most 49 characters).
    std::u16string makeUniqueProfileName(std::u16string_view name) const;

private:
    const StoreFiles* files_;
    std::filesystem::path path_;
    std::vector<ProfileConfig> profiles_;
    std::uint32_t selectedProfile_ = 0;
    std::vector<std::uint8_t> reserved_;
};

} // namespace kestrova
