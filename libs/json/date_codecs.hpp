#pragma once
// Date-times of the game's formats, kept with the offset their text states: the version JSON
// reads them leniently, the manifest and runtime index by the relaxed rules.

#include "json/codec.hpp"
#include "json/date_time.hpp"

namespace json {

template <std::expected<DateTime, DateError> (*Parse)(std::string_view)>
struct OffsetDateCodec {
    static constexpr std::string_view kExpecting = "an RFC 3339 formatted date and time string";
    template <class S>
    static ReadResult<void> read(S& src, DateTime& out) {
        if (src.peek() != Peek::String) return std::unexpected(src.invalid_type(kExpecting));
        auto s = src.string();
        if (!s) return std::unexpected(s.error());
        auto t = Parse(*s);
        if (!t) return std::unexpected(src.here(std::string(date_error_text(t.error()))));
        out = *t;
        return {};
    }
    static void write(Writer& w, const DateTime& v) { w.string(format_with_offset(v)); }
};

using LenientDate = OffsetDateCodec<&parse_lenient>;
using RelaxedDate = OffsetDateCodec<&parse_relaxed>;

// An optional date-time: null is absent before any parsing.
template <class C>
struct OptionalOf {
    template <class S, class T>
    static ReadResult<void> read(S& src, std::optional<T>& out) {
        if (src.peek() == Peek::Null) {
            out.reset();
            return src.null();
        }
        T v{};
        if (auto r = C::read(src, v); !r) return r;
        out = std::move(v);
        return {};
    }
    template <class T>
    static void write(Writer& w, const std::optional<T>& v) {
        if (v) {
            C::write(w, *v);
        } else {
            w.null();
        }
    }
};

}  // namespace json
