/*
 * Turns a cache entry into one flat block of bytes and back, with a fixed header in front of the
 * form. Encoding and decoding share one set of offsets and one pair of number helpers, so both
 * sides agree on where a field stands. The two digests are carried as they are: neither is
 * computed or compared here.
 */
#include "ui/skin_cache_file.h"

#include <algorithm>
#include <type_traits>

namespace kestrova::ui {

namespace {

constexpr std::array<std::uint8_t, 8> kMagic{'K', 'S', 'K', 'N', 'F', 'O', 'R', 'M'};

// Where each header field starts (see the header's table).
constexpr std::size_t kMagicAt = 0;
constexpr std::size_t kVersionAt = 8;
constexpr std::size_t kFormLengthAt = 12;
constexpr std::size_t kSkinSizeAt = 16;
constexpr std::size_t kSkinModifiedAt = 24;
constexpr std::size_t kSkinDigestAt = 32;
// The last field: 64 + 32 gives the 96 header bytes, which the assertion below holds to.
constexpr std::size_t kFormDigestAt = 64;
static_assert(kFormDigestAt + std::tuple_size_v<SkinDigest> == kSkinCacheHeaderBytes);

template <class T>
void put(std::vector<std::uint8_t>& out, std::size_t at, T value)
{
    using U = std::make_unsigned_t<T>;
    const auto bits = static_cast<U>(value);
    // Lowest byte first, whatever the host's own order: the 32-bit value 1 becomes 01 00 00 00.
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out[at + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

template <class T>
T get(std::span<const std::uint8_t> in, std::size_t at)
{
    using U = std::make_unsigned_t<T>;
    U bits = 0;
    // The byte is widened to U before the shift; as a plain int it could not be shifted by the 32
    // bits and more that a 64-bit field needs.
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bits = static_cast<U>(bits | static_cast<U>(in[at + i]) << (8 * i));
    return static_cast<T>(bits);
}

void putBytes(std::vector<std::uint8_t>& out, std::size_t at, std::span<const std::uint8_t> bytes)
{
    std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
}

SkinDigest getDigest(std::span<const std::uint8_t> in, std::size_t at)
{
    SkinDigest digest{};
    std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(at), digest.size(), digest.begin());
    return digest;
}

} // namespace

std::vector<std::uint8_t> encodeSkinCacheFile(const SkinCacheEntry& entry)
{
    // Sized in full at once, because the writers below put bytes at an index and do not grow the
    // vector.
    std::vector<std::uint8_t> out(kSkinCacheHeaderBytes + entry.form.size());
    putBytes(out, kMagicAt, kMagic);
    put(out, kVersionAt, kSkinCacheVersion);
    put(out, kFormLengthAt, static_cast<std::uint32_t>(entry.form.size()));
    put(out, kSkinSizeAt, entry.skin.size);
    put(out, kSkinModifiedAt, entry.skin.modifiedNs);
    putBytes(out, kSkinDigestAt, entry.skin.digest);
    putBytes(out, kFormDigestAt, entry.formDigest);
    putBytes(out, kSkinCacheHeaderBytes, entry.form);
    return out;
}

std::optional<SkinCacheEntry> decodeSkinCacheFile(std::span<const std::uint8_t> bytes)
{
    // The size is tested first: the reads after it do not check their range, and the subtraction
    // would wrap. A file of 100 bytes must state a form length of 4.
    if (bytes.size() < kSkinCacheHeaderBytes || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin()) ||
        get<std::uint32_t>(bytes, kVersionAt) != kSkinCacheVersion ||
        get<std::uint32_t>(bytes, kFormLengthAt) != bytes.size() - kSkinCacheHeaderBytes)
        return std::nullopt;
    SkinCacheEntry entry;
    entry.skin.size = get<std::uint64_t>(bytes, kSkinSizeAt);
    entry.skin.modifiedNs = get<std::int64_t>(bytes, kSkinModifiedAt);
    entry.skin.digest = getDigest(bytes, kSkinDigestAt);
    entry.formDigest = getDigest(bytes, kFormDigestAt);
    entry.form.assign(bytes.begin() + kSkinCacheHeaderBytes, bytes.end());
    return entry;
}

} // namespace kestrova::ui
