#pragma once
// How a record declares its JSON form once, beside its struct: the fields in declaration order
// with their keys and presence, read and written by the one engine in json/codec.hpp.
//
//   template <> struct json::Record<SharedNews> {
//       static constexpr std::string_view name = "SharedNews";
//       static constexpr auto fields = std::tuple{json::field("title", &SharedNews::title),
//                                                 json::field("body", &SharedNews::body)};
//   };
//
// Optional members of a record:
//   static constexpr bool variant = true;      // a struct variant: "struct variant X::Y"
//   static constexpr bool object_only = true;  // no array form
//   static constexpr bool length_counts_present = true;  // a short array form's "invalid
//       length" gives the elements present, not the position of the first field it misses
//   static void finish(T&, const std::bitset<N>& seen);  // computed defaults, once per read
//   static constexpr auto flatten = &T::download;  // a record whose keys stand among this one's
//                                                  // (object only; written after the own keys)

#include <array>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace json {

enum class Presence {
    Required,   // a missing key fails the read
    Optional,   // a missing key or null is absent; in the array form the position must be there
    Defaulted,  // a missing key or position keeps the member's default
};

// The value codec of a member type: read from a source, write to a writer.
template <class T, class = void>
struct Codec;

// The codec of T named through a reader type S, so that the name depends on S and the engine
// (json/codec.hpp) is needed only where a template reads with it. (`Codec<T, std::void_t<S>>`
// would not do: `std::void_t<S>` is plain `void`, so that name depends on nothing.)
template <class T, class S>
struct CodecFor {
    using type = Codec<T>;
};

template <class T, class M, class C>
struct FieldDesc {
    using codec = C;
    using member_type = M;
    std::string_view key;
    M T::*member;
    Presence presence;
    std::string_view alias;
    bool (*skip)(const M&) = nullptr;  // the writer leaves the key out when this answers true

    // The same field, left out by the writer when `when` holds for its value.
    constexpr FieldDesc skip_if(bool (*when)(const M&)) const {
        FieldDesc f = *this;
        f.skip = when;
        return f;
    }
};

// A field read and written by the codec of its member type, or by the codec given first.
template <class C = void, class T, class M>
constexpr auto field(std::string_view key, M T::*member, Presence presence = Presence::Defaulted,
                     std::string_view alias = {}) {
    using Chosen = std::conditional_t<std::is_void_v<C>, Codec<M>, C>;
    return FieldDesc<T, M, Chosen>{key, member, presence, alias, nullptr};
}

// The index of the first field whose key or alias repeats a name given before it in the table
// (an alias equal to its own key included), or N when every name is distinct. The reader takes
// the first field a name matches, so a repeated name would leave a field that no text reaches.
template <std::size_t N>
consteval std::size_t first_repeated_name(const std::array<std::string_view, N>& keys,
                                          const std::array<std::string_view, N>& aliases) {
    auto named_before = [&](std::string_view name, std::size_t field) {
        for (std::size_t j = 0; j < field; ++j)
            if (keys[j] == name || (!aliases[j].empty() && aliases[j] == name)) return true;
        return false;
    };
    for (std::size_t i = 0; i < N; ++i) {
        if (named_before(keys[i], i)) return i;
        if (!aliases[i].empty() && (aliases[i] == keys[i] || named_before(aliases[i], i))) return i;
    }
    return N;
}

// Writer policies of formats that leave keys out.
template <class M>
constexpr bool absent(const M& v) {
    return !v.has_value();
}
template <class M>
constexpr bool empty(const M& v) {
    return v.empty();
}

template <class T>
struct Record;

// Unsigned integers, named in messages as the type they hold.
template <class U, const char* Name>
struct UnsignedCodec;
inline constexpr char kU8[] = "u8";
inline constexpr char kU16[] = "u16";
inline constexpr char kU32[] = "u32";
inline constexpr char kU64[] = "u64";
inline constexpr char kUsize[] = "usize";
// A 64-bit count shown as "usize".
using UsizeCodec = UnsignedCodec<std::uint64_t, kUsize>;

// An enumeration without data: `names` lists the JSON names in declaration order, the enum's
// values being 0..N-1. The game's formats set `static constexpr bool strict_text = true;`: read
// from text, a value that is neither a string nor an object is then "expected value".
template <class T>
struct Enum;

// A choice with data tagged by a key beside the choice's own fields (`kind`, `type`). The
// record's `value` member is a std::variant whose alternatives follow `names`; an alternative
// without a Record is a unit variant.
//   static constexpr std::string_view tag, name; static constexpr std::array names;
//   static constexpr bool whole_first;  // take the whole object in before looking at the tag
//                                       // (all but what no variant reads)
template <class T>
struct Tagged;

}  // namespace json
