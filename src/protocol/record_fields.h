#pragma once
// A record kept as a fixed little-endian image is described by one list of its fields in stored
// order (RecordFields<T>::list, a tuple of member pointers). The reader, the writer, the size and
// every offset walk that list, so a field's place is written once. Integers take their own size,
// arrays their elements one after another; a type with a serializer of its own says so with a
// FieldCodec specialisation.

#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>

#include "protocol/byte_io.h"

namespace kestrova {

template <class T>
struct RecordFields; // static constexpr std::tuple list{&T::first, &T::second, ...};

// For a type stored by a serializer of its own: static constexpr std::size_t kSize, and static
// read(ConstBytes, T&) and write(Bytes, const T&) over exactly kSize bytes.
template <class T>
struct FieldCodec;

namespace record_detail {

template <class T>
struct ArrayOf : std::false_type {};
template <class E, std::size_t N>
struct ArrayOf<std::array<E, N>> : std::true_type {
    using Element = E;
    static constexpr std::size_t kCount = N;
};

template <class T>
inline constexpr bool kIsByteArray = false;
template <std::size_t N>
inline constexpr bool kIsByteArray<std::array<std::uint8_t, N>> = true;

template <class T>
inline constexpr bool kIsWideArray = false;
template <std::size_t N>
inline constexpr bool kIsWideArray<WideField<N>> = true;

template <class M>
struct MemberOf;
template <class C, class F>
struct MemberOf<F C::*> {
    using Record = C;
    using Field = F;
};

template <class T>
concept HasCodec = requires { FieldCodec<T>::kSize; };

template <class T>
concept Described = requires { RecordFields<T>::list; };

template <class T, class Visit>
constexpr void eachMember(Visit&& visit)
{
    std::apply([&](auto... member) { (visit(member), ...); }, RecordFields<T>::list);
}

} // namespace record_detail

template <class T>
consteval std::size_t storedSize()
{
    using namespace record_detail;
    if constexpr (HasCodec<T>) {
        return FieldCodec<T>::kSize;
    } else if constexpr (std::is_integral_v<T>) {
        return sizeof(T);
    } else if constexpr (ArrayOf<T>::value) {
        return ArrayOf<T>::kCount * storedSize<typename ArrayOf<T>::Element>();
    } else {
        static_assert(Described<T>, "a stored type needs a field list or a codec");
        std::size_t size = 0;
        eachMember<T>([&](auto member) { size += storedSize<typename MemberOf<decltype(member)>::Field>(); });
        return size;
    }
}

// Where `member` of T starts in T's image.
template <class T, class Member>
consteval std::size_t fieldOffset(Member member)
{
    using namespace record_detail;
    std::size_t at = 0;
    std::size_t found = storedSize<T>();
    bool seen = false;
    eachMember<T>([&](auto m) {
        if constexpr (std::is_same_v<decltype(m), Member>) {
            if (!seen && m == member) {
                found = at;
                seen = true;
            }
        }
        at += storedSize<typename MemberOf<decltype(m)>::Field>();
    });
    return found;
}

// The same for a member named as a constant: offsetOf<&ProfileConfig::lightMode>.
template <auto Member>
inline constexpr std::size_t offsetOf =
    fieldOffset<typename record_detail::MemberOf<decltype(Member)>::Record>(Member);

template <class T>
void readStored(ConstBytes b, T& out)
{
    using namespace record_detail;
    if constexpr (HasCodec<T>) {
        FieldCodec<T>::read(b, out);
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (sizeof(T) == 1)
            out = static_cast<T>(readU8(b, 0));
        else if constexpr (sizeof(T) == 2)
            out = static_cast<T>(readU16(b, 0));
        else
            out = static_cast<T>(readU32(b, 0));
    } else if constexpr (kIsByteArray<T>) {
        readRaw(b, 0, out);
    } else if constexpr (kIsWideArray<T>) {
        readWide(b, 0, out);
    } else if constexpr (ArrayOf<T>::value) {
        constexpr std::size_t each = storedSize<typename ArrayOf<T>::Element>();
        for (std::size_t i = 0; i < out.size(); ++i)
            readStored(b.subspan(i * each, each), out[i]);
    } else {
        std::size_t at = 0;
        eachMember<T>([&](auto member) {
            using Field = typename MemberOf<decltype(member)>::Field;
            readStored(b.subspan(at, storedSize<Field>()), out.*member);
            at += storedSize<Field>();
        });
    }
}

template <class T>
void writeStored(Bytes b, const T& in)
{
    using namespace record_detail;
    if constexpr (HasCodec<T>) {
        FieldCodec<T>::write(b, in);
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (sizeof(T) == 1)
            writeU8(b, 0, static_cast<std::uint8_t>(in));
        else if constexpr (sizeof(T) == 2)
            writeU16(b, 0, static_cast<std::uint16_t>(in));
        else
            writeU32(b, 0, static_cast<std::uint32_t>(in));
    } else if constexpr (kIsByteArray<T>) {
        writeRaw(b, 0, in);
    } else if constexpr (kIsWideArray<T>) {
        writeWide(b, 0, in);
    } else if constexpr (ArrayOf<T>::value) {
        constexpr std::size_t each = storedSize<typename ArrayOf<T>::Element>();
        for (std::size_t i = 0; i < in.size(); ++i)
            writeStored(b.subspan(i * each, each), in[i]);
    } else {
        std::size_t at = 0;
        eachMember<T>([&](auto member) {
            using Field = typename MemberOf<decltype(member)>::Field;
            writeStored(b.subspan(at, storedSize<Field>()), in.*member);
            at += storedSize<Field>();
        });
    }
}

} // namespace kestrova
