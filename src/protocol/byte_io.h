#pragma once
// Little-endian field access over fixed byte images. Every record image is read and written
// through these helpers at named offsets; nothing casts a struct to bytes.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace kestrova {

using Bytes = std::span<std::uint8_t>;
using ConstBytes = std::span<const std::uint8_t>;

inline std::uint8_t readU8(ConstBytes b, std::size_t at) { return b[at]; }

inline std::uint16_t readU16(ConstBytes b, std::size_t at)
{
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

inline std::uint32_t readU32(ConstBytes b, std::size_t at)
{
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

inline std::int32_t readI32(ConstBytes b, std::size_t at) { return static_cast<std::int32_t>(readU32(b, at)); }

inline void writeU8(Bytes b, std::size_t at, std::uint8_t v) { b[at] = v; }

inline void writeU16(Bytes b, std::size_t at, std::uint16_t v)
{
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

inline void writeU32(Bytes b, std::size_t at, std::uint32_t v)
{
    for (std::size_t i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

inline void writeI32(Bytes b, std::size_t at, std::int32_t v) { writeU32(b, at, static_cast<std::uint32_t>(v)); }

inline void writeU64(Bytes b, std::size_t at, std::uint64_t v)
{
    const Bytes to = b.subspan(at, 8);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(to.data(), &v, 8);
    } else {
        for (std::size_t i = 0; i < 8; ++i)
            to[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

// Whole blocks are copied at once: a store of many profiles is mostly such blocks, and a save
// copies every one of them.
template <std::size_t N>
void readRaw(ConstBytes b, std::size_t at, std::array<std::uint8_t, N>& out)
{
    const ConstBytes from = b.subspan(at, N);
    std::copy(from.begin(), from.end(), out.begin());
}

template <std::size_t N>
void writeRaw(Bytes b, std::size_t at, const std::array<std::uint8_t, N>& in)
{
    std::copy(in.begin(), in.end(), b.subspan(at, N).begin());
}

// A fixed-capacity UTF-16 text field, kept unit for unit (units after the terminator included)
// so that a record survives a read and write unchanged.
template <std::size_t N>
using WideField = std::array<char16_t, N>;

template <std::size_t N>
void readWide(ConstBytes b, std::size_t at, WideField<N>& out)
{
    const ConstBytes from = b.subspan(at, 2 * N);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out.data(), from.data(), 2 * N);
    } else {
        for (std::size_t i = 0; i < N; ++i)
            out[i] = static_cast<char16_t>(readU16(from, 2 * i));
    }
}

template <std::size_t N>
void writeWide(Bytes b, std::size_t at, const WideField<N>& in)
{
    const Bytes to = b.subspan(at, 2 * N);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(to.data(), in.data(), 2 * N);
    } else {
        for (std::size_t i = 0; i < N; ++i)
            writeU16(to, 2 * i, static_cast<std::uint16_t>(in[i]));
    }
}

// The text up to the first zero unit.
template <std::size_t N>
std::u16string wideText(const WideField<N>& field)
{
    std::u16string s;
    for (char16_t c : field) {
        if (c == 0)
            break;
        s.push_back(c);
    }
    return s;
}

// Stores text zero-terminated, cut to N - 1 units, clearing the rest of the field.
template <std::size_t N>
void setWideText(WideField<N>& field, std::u16string_view text)
{
    field.fill(0);
    const std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
    for (std::size_t i = 0; i < n; ++i)
        field[i] = text[i];
}

// UTF-8 <-> UTF-16 for names typed on the command line or shown in text output.
std::u16string utf8ToUtf16(std::string_view s);
std::string utf16ToUtf8(std::u16string_view s);

// 16-bit sum of unsigned bytes, as the mouse checks its reports.
inline std::uint16_t byteSum(ConstBytes b)
{
    std::uint32_t sum = 0;
    for (std::uint8_t v : b)
        sum += v;
    return static_cast<std::uint16_t>(sum);
}

} // namespace kestrova
