#pragma once
// The file that keeps one skin in the form the loader builds from, beside what identifies the
// skin file that form was made from. Numbers are little-endian.
//
//   offset  size  field
//        0     8  magic "KSKNFORM"
//        8     4  format version (kSkinCacheVersion)
//       12     4  length of the form, in bytes
//       16     8  the skin file's size, in bytes
//       24     8  the skin file's modification time, nanoseconds since 1970 (signed)
//       32    32  digest of the skin file's bytes
//       64    32  digest of the form
//       96     -  the form; the file ends with it
//
// A file that is shorter or longer than its header says, or of another version, is no entry.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kestrova::ui {

// Raised whenever what is stored as the form changes (the check a form has passed, or how it is
// reduced), so that forms made by an older program are made again.
inline constexpr std::uint32_t kSkinCacheVersion = 1;
inline constexpr std::size_t kSkinCacheHeaderBytes = 96;

using SkinDigest = std::array<std::uint8_t, 32>;

// What a skin file was when its form was made.
struct SkinFileStamp {
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    SkinDigest digest{};
    bool operator==(const SkinFileStamp&) const = default;
};

struct SkinCacheEntry {
    SkinFileStamp skin;
    SkinDigest formDigest{};
    std::vector<std::uint8_t> form;
};

std::vector<std::uint8_t> encodeSkinCacheFile(const SkinCacheEntry& entry);
// Nothing unless bytes are exactly one entry of this version.
std::optional<SkinCacheEntry> decodeSkinCacheFile(std::span<const std::uint8_t> bytes);

} // namespace kestrova::ui
