#pragma once
// Tokens and keys kept for the user: in the file (pretty layout) they are written protected for
// the current user; toward the front end (compact layout) as the clear text. Readers take
// either form, so clear values of earlier files are still read and written back protected.
//
// A stored value that does not unprotect (the key missing for a while or replaced since, a file
// of another user, damage) is read as the text it was stored as: "sealed". The pretty writer
// puts a sealed value back unchanged, so that no write loses it and it reads again when its key
// returns; the compact writer leaves it out (null, or no map entry), so that it never reaches
// the front end. Code that uses the values takes the sealed ones out first (drop_sealed).

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "json/error.hpp"
#include "json/record.hpp"

namespace json {
class Writer;
}

namespace vexora {

struct ProtectedOptionalText {
    template <class S>
    static json::ReadResult<void> read(S& src, std::optional<std::string>& out);
    static void write(json::Writer& w, const std::optional<std::string>& v);
};

struct ProtectedTextMap {
    template <class S>
    static json::ReadResult<void> read(S& src, std::map<std::string, std::string>& out);
    static void write(json::Writer& w, const std::map<std::string, std::string>& v);
};

// Whether a value read by the codecs above is sealed. Read values that unprotect are clear, so
// only sealed ones still carry the protected marker.
bool is_sealed(std::string_view value);

namespace protected_detail {
void drop_sealed(std::optional<std::string>& value);
void drop_sealed(std::map<std::string, std::string>& values);
void keep_sealed(std::optional<std::string>& incoming, const std::optional<std::string>& stored);
void keep_sealed(std::map<std::string, std::string>& incoming,
                 const std::map<std::string, std::string>& stored);

template <class F>
constexpr bool is_protected_field = std::is_same_v<typename F::codec, ProtectedOptionalText> ||
                                    std::is_same_v<typename F::codec, ProtectedTextMap>;
}  // namespace protected_detail

// Takes the sealed values out of every protected field of a record: null, or no map entry.
template <class T>
void drop_sealed(T& record) {
    std::apply(
        [&](const auto&... f) {
            (
                [&] {
                    if constexpr (protected_detail::is_protected_field<std::decay_t<decltype(f)>>)
                        protected_detail::drop_sealed(record.*(f.member));
                }(),
                ...);
        },
        json::Record<T>::fields);
}

// Before a record replaces the stored one: the front end never sees a sealed value, so it sends
// the field back as null (or without that map entry) whatever the user meant. The rule: where
// `incoming` holds no value (null, or no entry under that key) and `stored` holds a sealed one,
// the sealed text is kept; any value `incoming` holds, the empty text included, replaces it.
// The empty text is thus how the user clears a value the front end cannot show; null clears
// only values that unprotect.
template <class T>
void keep_sealed(T& incoming, const T& stored) {
    std::apply(
        [&](const auto&... f) {
            (
                [&] {
                    if constexpr (protected_detail::is_protected_field<std::decay_t<decltype(f)>>)
                        protected_detail::keep_sealed(incoming.*(f.member), stored.*(f.member));
                }(),
                ...);
        },
        json::Record<T>::fields);
}

}  // namespace vexora
