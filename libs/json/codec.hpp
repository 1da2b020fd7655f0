#pragma once
// The one reader and writer engine of every record, and the codecs of the value kinds they hold.
// Included by the .cpp files that instantiate a record's readers and writers.

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "json/date_time.hpp"
#include "json/record.hpp"
#include "json/sources.hpp"
#include "json/writer.hpp"

namespace json {

template <class T, class S>
ReadResult<void> read_into(S& src, T& out) {
    return Codec<T>::read(src, out);
}

// Reads one nested value under a path segment; the innermost level that a fault passes
// records the way to it.
template <class S, class Push, class F>
ReadResult<void> nested(S& src, Push&& push, F&& read) {
    push();
    auto r = read();
    if (!r) {
        src.record(r.error());
        return r;
    }
    src.pop();
    return {};
}

template <class S, class F>
ReadResult<void> at_key(S& src, std::string_view key, F&& read) {
    return nested(
        src, [&] { src.push_key(key); }, std::forward<F>(read));
}

template <class S, class F>
ReadResult<void> at_index(S& src, std::size_t i, F&& read) {
    return nested(
        src, [&] { src.push_index(i); }, std::forward<F>(read));
}

// The next element of an array form, or "invalid length {i}, expected ..." when the array
// ends before it.
template <class S>
ReadResult<void> require_element(S& src, std::size_t i, std::string_view expecting) {
    auto more = src.next_element();
    if (!more) return std::unexpected(more.error());
    if (!*more) {
        src.settle();
        return std::unexpected(src.here(msg::invalid_length(i, expecting)));
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// Plain values

template <>
struct Codec<std::string> {
    template <class S>
    static ReadResult<void> read(S& src, std::string& out) {
        if (src.peek() != Peek::String) return std::unexpected(src.invalid_type("a string"));
        auto s = src.string();
        if (!s) return std::unexpected(s.error());
        out = std::move(*s);
        return {};
    }
    static void write(Writer& w, const std::string& v) { w.string(v); }
};

template <>
struct Codec<bool> {
    template <class S>
    static ReadResult<void> read(S& src, bool& out) {
        if (src.peek() != Peek::Bool) return std::unexpected(src.invalid_type("a boolean"));
        auto b = src.boolean();
        if (!b) return std::unexpected(b.error());
        out = *b;
        return {};
    }
    static void write(Writer& w, bool v) { w.boolean(v); }
};

// Unsigned integers take JSON integers only: a fraction or exponent is the wrong type, a value
// outside the range (negative, too large, beyond 64 bits) the wrong value, quoting the integer.
template <class U, const char* Name>
struct UnsignedCodec {
    template <class S>
    static ReadResult<void> read(S& src, U& out) {
        if (src.peek() != Peek::Number) return std::unexpected(src.invalid_type(Name));
        auto n = src.number();
        if (!n) return std::unexpected(n.error());
        switch (n->kind) {
            case Number::Kind::Unsigned:
                if (n->u <= static_cast<std::uint64_t>(static_cast<U>(-1))) {
                    out = static_cast<U>(n->u);
                    return {};
                }
                [[fallthrough]];
            case Number::Kind::Signed:
            case Number::Kind::Big:
                return std::unexpected(src.here(msg::invalid_value(n->found(), Name)));
            case Number::Kind::Float:
                break;
        }
        return std::unexpected(src.here(msg::invalid_type(n->found(), Name)));
    }
    static void write(Writer& w, U v) { w.integer(v); }
};

template <>
struct Codec<std::uint8_t> : UnsignedCodec<std::uint8_t, kU8> {};
template <>
struct Codec<std::uint16_t> : UnsignedCodec<std::uint16_t, kU16> {};
template <>
struct Codec<std::uint32_t> : UnsignedCodec<std::uint32_t, kU32> {};
template <>
struct Codec<std::uint64_t> : UnsignedCodec<std::uint64_t, kU64> {};

// A signed integer: "i32" or "i64".
template <class I, const char* Name>
struct SignedCodec {
    template <class S>
    static ReadResult<void> read(S& src, I& out) {
        if (src.peek() != Peek::Number) return std::unexpected(src.invalid_type(Name));
        auto n = src.number();
        if (!n) return std::unexpected(n.error());
        if (n->kind == Number::Kind::Float)
            return std::unexpected(src.here(msg::invalid_type(n->found(), Name)));
        constexpr auto max = std::numeric_limits<I>::max();
        constexpr auto min = std::numeric_limits<I>::min();
        bool fits =
            (n->kind == Number::Kind::Unsigned && n->u <= static_cast<std::uint64_t>(max)) ||
            (n->kind == Number::Kind::Signed && n->i >= min);
        if (!fits) return std::unexpected(src.here(msg::invalid_value(n->found(), Name)));
        out = n->kind == Number::Kind::Unsigned ? static_cast<I>(n->u) : static_cast<I>(n->i);
        return {};
    }
    static void write(Writer& w, I v) { w.signed_integer(v); }
};

inline constexpr char kI32[] = "i32";
inline constexpr char kI64[] = "i64";
template <>
struct Codec<std::int32_t> : SignedCodec<std::int32_t, kI32> {};
template <>
struct Codec<std::int64_t> : SignedCodec<std::int64_t, kI64> {};

// A floating-point number: any JSON number, whole ones converted (those beyond 64 bits too).
template <>
struct Codec<double> {
    template <class S>
    static ReadResult<void> read(S& src, double& out) {
        if (src.peek() != Peek::Number) return std::unexpected(src.invalid_type("f64"));
        auto n = src.number();
        if (!n) return std::unexpected(n.error());
        switch (n->kind) {
            case Number::Kind::Unsigned:
                out = static_cast<double>(n->u);
                break;
            case Number::Kind::Signed:
                out = static_cast<double>(n->i);
                break;
            case Number::Kind::Float:
                out = n->f;
                break;
            case Number::Kind::Big:
                out = std::strtod(n->big.c_str(), nullptr);
                break;
        }
        return {};
    }
    static void write(Writer& w, double v) { w.number_text(format_float(v)); }
};

// The launcher's points in time: RFC 3339 text with any offset, held and written in UTC.
template <>
struct Codec<UtcInstant> {
    static constexpr std::string_view kExpecting = "an RFC 3339 formatted date and time string";
    template <class S>
    static ReadResult<void> read(S& src, UtcInstant& out) {
        if (src.peek() != Peek::String) return std::unexpected(src.invalid_type(kExpecting));
        auto s = src.string();
        if (!s) return std::unexpected(s.error());
        auto t = parse_utc_instant(*s);
        if (!t) return std::unexpected(src.here(std::string(date_error_text(t.error()))));
        out = *t;
        return {};
    }
    static void write(Writer& w, const UtcInstant& v) { w.string(format_utc(v)); }
};

template <class T>
struct Codec<std::optional<T>> {
    template <class S>
    static ReadResult<void> read(S& src, std::optional<T>& out) {
        if (src.peek() == Peek::Null) {
            if (auto r = src.null(); !r) return r;
            out.reset();
            return {};
        }
        T v{};
        if (auto r = Codec<T>::read(src, v); !r) return r;
        out = std::move(v);
        return {};
    }
    static void write(Writer& w, const std::optional<T>& v) {
        if (v) {
            Codec<T>::write(w, *v);
        } else {
            w.null();
        }
    }
};

template <class T>
struct Codec<std::vector<T>> {
    template <class S>
    static ReadResult<void> read(S& src, std::vector<T>& out) {
        if (src.peek() != Peek::Array) return std::unexpected(src.invalid_type("a sequence"));
        if (auto r = src.begin_seq(); !r) return r;
        out.clear();
        for (std::size_t i = 0;; ++i) {
            auto more = src.next_element();
            if (!more) return std::unexpected(more.error());
            if (!*more) break;
            T v{};
            if (auto r = at_index(src, i, [&] { return Codec<T>::read(src, v); }); !r) return r;
            out.push_back(std::move(v));
        }
        return src.end_seq();
    }
    static void write(Writer& w, const std::vector<T>& v) {
        w.begin_array();
        for (const auto& e : v) Codec<T>::write(w, e);
        w.end_array();
    }
};

// Maps keep their entries by key in byte order; a key given twice keeps the later value.
template <class T>
struct Codec<std::map<std::string, T>> {
    template <class S>
    static ReadResult<void> read(S& src, std::map<std::string, T>& out) {
        if (src.peek() != Peek::Object) return std::unexpected(src.invalid_type("a map"));
        if (auto r = src.begin_map(); !r) return r;
        out.clear();
        std::string key;
        for (;;) {
            auto more = src.next_key(key);
            if (!more) return std::unexpected(more.error());
            if (!*more) break;
            if (auto r = src.enter_value(); !r) return r;
            T v{};
            if (auto r = at_key(src, key, [&] { return Codec<T>::read(src, v); }); !r) return r;
            out.insert_or_assign(key, std::move(v));
        }
        return src.end_map();
    }
    static void write(Writer& w, const std::map<std::string, T>& v) {
        w.begin_object();
        for (const auto& [k, e] : v) {
            w.key(k);
            Codec<T>::write(w, e);
        }
        w.end_object();
    }
};

template <class A, class B>
struct Codec<std::pair<A, B>> {
    static constexpr std::string_view kExpecting = "a tuple of size 2";
    template <class S>
    static ReadResult<void> read(S& src, std::pair<A, B>& out) {
        if (src.peek() != Peek::Array) return std::unexpected(src.invalid_type(kExpecting));
        if (auto r = src.begin_seq(); !r) return r;
        if (auto r = element<A>(src, out.first, 0); !r) return r;
        if (auto r = element<B>(src, out.second, 1); !r) return r;
        return src.end_seq();
    }
    static void write(Writer& w, const std::pair<A, B>& v) {
        w.begin_array();
        Codec<A>::write(w, v.first);
        Codec<B>::write(w, v.second);
        w.end_array();
    }

private:
    template <class E, class S>
    static ReadResult<void> element(S& src, E& out, std::size_t i) {
        if (auto r = require_element(src, i, kExpecting); !r) return r;
        return at_index(src, i, [&] { return Codec<E>::read(src, out); });
    }
};

// ---------------------------------------------------------------------------------------------
// Enumerations

// A variant name given as a string: "variant identifier" is what a tag's value must be.
template <class S>
ReadResult<std::size_t> read_identifier(S& src, std::span<const std::string_view> names) {
    if (src.peek() != Peek::String) return std::unexpected(src.invalid_type("variant identifier"));
    auto s = src.string();
    if (!s) return std::unexpected(s.error());
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == *s) return i;
    return std::unexpected(src.here(msg::unknown_variant(*s, names)));
}

// The object form of an enumeration without data: exactly one key naming it, whose value is null.
// `count` is how many members the object has; only the first needs to be held.
inline ReadResult<std::size_t> read_enum_object(const Value& v, std::size_t count,
                                                std::span<const std::string_view> names) {
    if (count != 1)
        return std::unexpected(
            JsonReadError::bare(msg::invalid_value(Found::map(), "map with a single key")));
    const Member& m = v.members().front();
    std::size_t index = names.size();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == m.key) index = i;
    if (index == names.size())
        return std::unexpected(JsonReadError::bare(msg::unknown_variant(m.key, names)));
    if (!m.value.is_null())
        return std::unexpected(JsonReadError::bare(msg::invalid_type(m.value.found(), "unit")));
    return index;
}

// A string naming the variant, or an object with that one key and null; anything else is the
// wrong type. Text and values accept and refuse the same inputs.
template <class S>
ReadResult<std::size_t> read_enum_index(S& src, std::span<const std::string_view> names) {
    switch (src.peek()) {
        case Peek::String:
            return read_identifier(src, names);
        case Peek::Object: {
            if constexpr (S::kText) {
                // Only the first member matters, and of its value only the kind: the rest is
                // checked and counted, not held.
                Keep keep{.entries = 1, .shallow = true};
                auto v = src.buffer(false, &keep);
                if (!v) return std::unexpected(v.error());
                auto r = read_enum_object(*v, v->members().size() + keep.dropped, names);
                if (!r) return std::unexpected(src.fix(r.error()));
                return r;
            } else {
                const Value& v = src.current();
                return read_enum_object(v, v.members().size(), names);
            }
        }
        default:
            return std::unexpected(src.invalid_type("string or map"));
    }
}

// The game's formats read an enumeration from text as its object form is written there: a
// string key, a colon, null, and the closing brace; anything that is neither a string nor an
// object is a syntax error.
template <class S>
ReadResult<std::size_t> read_strict_enum_index(S& src, std::span<const std::string_view> names) {
    if constexpr (!S::kText) {
        return read_enum_index(src, names);
    } else {
        Peek p = src.peek();
        if (p == Peek::String) return read_identifier(src, names);
        if (p == Peek::Eof) return std::unexpected(src.at_next("EOF while parsing a value"));
        if (p != Peek::Object) return std::unexpected(src.at_next("expected value"));
        if (auto r = src.begin_map(); !r) return std::unexpected(r.error());
        std::string key;
        auto more = src.next_key(key);
        if (!more) return std::unexpected(more.error());
        if (!*more) return std::unexpected(src.at_next("expected value"));
        std::size_t index = names.size();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == key) index = i;
        if (index == names.size())
            return std::unexpected(src.here(msg::unknown_variant(key, names)));
        if (auto r = src.enter_value(); !r) return std::unexpected(r.error());
        if (src.peek() != Peek::Null) return std::unexpected(src.invalid_type("unit"));
        if (auto r = src.null(); !r) return std::unexpected(r.error());
        int c = src.reader().skip_ws();
        if (c < 0) return std::unexpected(src.here("EOF while parsing an object"));
        if (c != '}') return std::unexpected(src.here("expected value"));
        if (auto r = src.end_map(); !r) return std::unexpected(r.error());
        return index;
    }
}

template <class T>
concept NamedEnum = requires { Enum<T>::names; };

template <class T>
constexpr bool strict_text_enum() {
    if constexpr (requires { Enum<T>::strict_text; }) {
        return Enum<T>::strict_text;
    } else {
        return false;
    }
}

template <NamedEnum T>
struct Codec<T> {
    template <class S>
    static ReadResult<void> read(S& src, T& out) {
        auto names = std::span<const std::string_view>(Enum<T>::names);
        auto i = strict_text_enum<T>() ? read_strict_enum_index(src, names)
                                       : read_enum_index(src, names);
        if (!i) return std::unexpected(i.error());
        out = static_cast<T>(*i);
        return {};
    }
    static void write(Writer& w, T v) { w.string(Enum<T>::names[static_cast<std::size_t>(v)]); }
};

// ---------------------------------------------------------------------------------------------
// Records

template <class T>
concept HasRecord = requires { Record<T>::fields; };

template <class T>
constexpr std::size_t field_count() {
    return std::tuple_size_v<std::remove_cvref_t<decltype(Record<T>::fields)>>;
}

template <class T>
constexpr bool is_variant_record() {
    if constexpr (requires { Record<T>::variant; }) {
        return Record<T>::variant;
    } else {
        return false;
    }
}

template <class T>
constexpr bool is_object_only() {
    if constexpr (requires { Record<T>::object_only; }) {
        return Record<T>::object_only;
    } else {
        return false;
    }
}

template <class T>
constexpr bool counts_elements_present() {
    if constexpr (requires { Record<T>::length_counts_present; }) {
        return Record<T>::length_counts_present;
    } else {
        return false;
    }
}

template <class T>
std::string record_expecting() {
    return std::string(is_variant_record<T>() ? "struct variant " : "struct ") +
           std::string(Record<T>::name);
}

template <class T>
struct RecordInfo {
    static constexpr std::size_t N = field_count<T>();
    template <std::size_t... I>
    static constexpr std::array<std::string_view, N> keys_of(std::index_sequence<I...>) {
        return {std::get<I>(Record<T>::fields).key...};
    }
    template <std::size_t... I>
    static constexpr std::array<std::string_view, N> aliases_of(std::index_sequence<I...>) {
        return {std::get<I>(Record<T>::fields).alias...};
    }
    template <std::size_t... I>
    static constexpr std::array<Presence, N> presences_of(std::index_sequence<I...>) {
        return {std::get<I>(Record<T>::fields).presence...};
    }
    static constexpr auto keys = keys_of(std::make_index_sequence<N>{});
    static constexpr auto aliases = aliases_of(std::make_index_sequence<N>{});
    static constexpr auto presences = presences_of(std::make_index_sequence<N>{});
    static constexpr std::size_t repeated = first_repeated_name(keys, aliases);
    static_assert(repeated == N,
                  "a record's field table names a key or alias twice: RecordInfo<T>::repeated is "
                  "the index of the field that repeats an earlier name");

    static int find(std::string_view key) {
        for (std::size_t i = 0; i < N; ++i) {
            if (keys[i].size() == key.size() && keys[i] == key) return static_cast<int>(i);
            if (!aliases[i].empty() && aliases[i] == key) return static_cast<int>(i);
        }
        return -1;
    }

    template <class S, std::size_t I>
    static ReadResult<void> read_field(S& src, T& out) {
        constexpr auto f = std::get<I>(Record<T>::fields);
        using C = typename decltype(f)::codec;
        return C::read(src, out.*(f.member));
    }
    template <class S, std::size_t... I>
    static constexpr auto readers_of(std::index_sequence<I...>) {
        using Fn = ReadResult<void> (*)(S&, T&);
        return std::array<Fn, N>{&read_field<S, I>...};
    }
    template <class S>
    static constexpr auto readers = readers_of<S>(std::make_index_sequence<N>{});
};

template <class T>
void finish_record(T& out, const std::bitset<RecordInfo<T>::N>& seen) {
    if constexpr (requires { Record<T>::finish(out, seen); }) Record<T>::finish(out, seen);
}

template <class T>
concept Flattening = requires { Record<T>::flatten; };

template <class T>
using flattened_t = std::remove_cvref_t<decltype(std::declval<T&>().*(Record<T>::flatten))>;

// Whether a record reads a key: one of its fields or aliases, or one of the record it flattens.
// The value of any other key is skipped by the reader, so it need not be held.
template <class T>
bool record_knows(std::string_view key) {
    if constexpr (HasRecord<T>) {
        if (RecordInfo<T>::find(key) >= 0) return true;
        if constexpr (Flattening<T>) return record_knows<flattened_t<T>>(key);
    }
    return false;
}

template <class T, class S>
ReadResult<void> read_record_object(S& src, T& out) {
    using Info = RecordInfo<T>;
    std::bitset<Info::N> seen;
    // A flattened record's entries are held until the enclosing object has closed.
    Value kept = Value::object();
    if (auto r = src.begin_map(); !r) return r;
    std::string key;
    for (;;) {
        auto more = src.next_key(key);
        if (!more) return std::unexpected(more.error());
        if (!*more) break;
        int idx = Info::find(key);
        if (idx < 0) {
            if (auto r = src.enter_value(); !r) return r;
            // A syntax error under a key the record does not know still names that key.
            if constexpr (Flattening<T>) {
                if (!record_knows<flattened_t<T>>(key)) {
                    if (auto r = at_key(src, key, [&] { return src.drop(); }); !r) return r;
                    continue;
                }
                std::optional<Value> v;
                auto r = at_key(src, key, [&]() -> ReadResult<void> {
                    auto held = src.buffer(false);
                    if (!held) return std::unexpected(held.error());
                    v = std::move(*held);
                    return {};
                });
                if (!r) return r;
                kept.append(key, std::move(*v));
            } else {
                if (auto r = at_key(src, key, [&] { return src.skip(); }); !r) return r;
            }
            continue;
        }
        if (seen[static_cast<std::size_t>(idx)]) {
            src.settle();
            return std::unexpected(
                src.here(msg::duplicate_field(Info::keys[static_cast<std::size_t>(idx)])));
        }
        seen.set(static_cast<std::size_t>(idx));
        if (auto r = src.enter_value(); !r) return r;
        auto read = Info::template readers<S>[static_cast<std::size_t>(idx)];
        if (auto r = at_key(src, key, [&] { return read(src, out); }); !r) return r;
    }
    if (auto r = src.end_map(); !r) return r;
    for (std::size_t i = 0; i < Info::N; ++i) {
        if (!seen[i] && Info::presences[i] == Presence::Required)
            return std::unexpected(src.here(msg::missing_field(Info::keys[i])));
    }
    if constexpr (Flattening<T>) {
        ValueSource held(kept, Origin::Buffered);
        if (auto r = read_record_object(held, out.*(Record<T>::flatten)); !r)
            return std::unexpected(src.fix(r.error()));
    }
    finish_record(out, seen);
    return {};
}

template <class T, class S>
ReadResult<void> read_record_array(S& src, T& out) {
    using Info = RecordInfo<T>;
    std::bitset<Info::N> seen;
    if (auto r = src.begin_seq(); !r) return r;
    bool ended = false;
    std::size_t present = 0;
    for (std::size_t i = 0; i < Info::N; ++i) {
        if (!ended) {
            auto more = src.next_element();
            if (!more) return std::unexpected(more.error());
            ended = !*more;
            if (!ended) ++present;
        }
        if (ended) {
            if (Info::presences[i] == Presence::Defaulted) continue;
            src.settle();
            std::size_t len = counts_elements_present<T>() ? present : i;
            return std::unexpected(src.here(
                msg::invalid_length(len, msg::with_elements(record_expecting<T>(), Info::N))));
        }
        seen.set(i);
        if (auto r = at_index(src, i, [&] { return Info::template readers<S>[i](src, out); }); !r)
            return r;
    }
    if (auto r = src.end_seq(); !r) return r;
    finish_record(out, seen);
    return {};
}

template <class T, class S>
ReadResult<void> read_record(S& src, T& out) {
    Peek p = src.peek();
    if (p == Peek::Object) return read_record_object(src, out);
    if (p == Peek::Array && !is_object_only<T>() && !Flattening<T>)
        return read_record_array(src, out);
    return std::unexpected(src.invalid_type(record_expecting<T>()));
}

template <class F>
void write_field(Writer& w, const F& f, const typename F::member_type& value) {
    if (f.skip != nullptr && f.skip(value)) return;
    w.key(f.key);
    F::codec::write(w, value);
}

// Every key in declaration order, but those a field's skip policy leaves out; the keys of a
// flattened record follow.
template <class T>
void write_record_fields(Writer& w, const T& v) {
    // Brings in RecordInfo, whose check of the table's names then holds for writers too.
    static_cast<void>(RecordInfo<T>::repeated);
    std::apply([&](const auto&... f) { (write_field(w, f, v.*(f.member)), ...); },
               Record<T>::fields);
    if constexpr (Flattening<T>) write_record_fields(w, v.*(Record<T>::flatten));
}

template <HasRecord T>
struct Codec<T> {
    template <class S>
    static ReadResult<void> read(S& src, T& out) {
        return read_record(src, out);
    }
    static void write(Writer& w, const T& v) {
        w.begin_object();
        write_record_fields(w, v);
        w.end_object();
    }
};

// ---------------------------------------------------------------------------------------------
// Choices tagged by a key beside their fields

template <class T>
concept TaggedChoice = requires { Tagged<T>::tag; };

template <class T>
struct TaggedCodec {
    using Info = Tagged<T>;
    using Alternatives = decltype(T{}.value);
    static constexpr std::size_t N = std::variant_size_v<Alternatives>;

    static std::string expecting() { return "internally tagged enum " + std::string(Info::name); }

    template <class S>
    static ReadResult<void> read(S& src, T& out) {
        Peek p = src.peek();
        if (p != Peek::Object && p != Peek::Array)
            return std::unexpected(src.invalid_type(expecting()));
        if constexpr (S::kText && Info::whole_first) {
            // Held whole, but for what no variant reads: members of other keys, and elements
            // beyond the longest variant, which are only counted.
            Keep keep;
            if (p == Peek::Object) {
                keep.key = &known_key;
            } else {
                keep.entries = 1 + longest();
            }
            auto whole = src.buffer(false, &keep);
            if (!whole) return std::unexpected(whole.error());
            ValueSource inner(*whole, Origin::Buffered, true);
            auto r = read_tagged(inner, out, keep.dropped);
            if (!r) return std::unexpected(src.fix(r.error()));
            return r;
        } else {
            return read_tagged(src, out, 0);
        }
    }

    static void write(Writer& w, const T& v) {
        w.begin_object();
        w.key(Info::tag);
        w.string(Info::names[v.value.index()]);
        std::visit(
            [&](const auto& alt) {
                using A = std::remove_cvref_t<decltype(alt)>;
                if constexpr (HasRecord<A>) write_record_fields(w, alt);
            },
            v.value);
        w.end_object();
    }

private:
    static std::span<const std::string_view> names() {
        return std::span<const std::string_view>(Info::names);
    }

    // The game's formats name the variant as any of their enumerations (`strict_text`).
    template <class S>
    static ReadResult<std::size_t> read_tag(S& src) {
        if constexpr (requires { Info::strict_text; }) {
            if (Info::strict_text) return read_strict_enum_index(src, names());
        }
        return read_identifier(src, names());
    }

    // What a variant reads of the entries beside the tag: the keys of its record, and in the
    // array form its fields' count (none for a unit variant or a record without an array form).
    template <std::size_t I>
    static bool alternative_knows(std::string_view key) {
        return record_knows<std::variant_alternative_t<I, Alternatives>>(key);
    }
    template <std::size_t I>
    static constexpr std::size_t alternative_length() {
        using A = std::variant_alternative_t<I, Alternatives>;
        if constexpr (HasRecord<A>) {
            if constexpr (!is_object_only<A>() && !Flattening<A>) return field_count<A>();
        }
        return 0;
    }
    template <std::size_t... I>
    static bool knows(std::size_t index, std::string_view key, std::index_sequence<I...>) {
        return ((index == I && alternative_knows<I>(key)) || ...);
    }
    template <std::size_t... I>
    static constexpr std::size_t length(std::size_t index, std::index_sequence<I...>) {
        std::size_t n = 0;
        // Stops at the alternative that matches; the fold's own value is not needed.
        static_cast<void>(((index == I ? (n = alternative_length<I>(), true) : false) || ...));
        return n;
    }
    template <std::size_t... I>
    static bool any_knows(std::string_view key, std::index_sequence<I...>) {
        return (alternative_knows<I>(key) || ...);
    }
    // The tag, or a key that some variant reads.
    static bool known_key(std::string_view key) {
        return key == Info::tag || any_knows(key, std::make_index_sequence<N>{});
    }
    static constexpr std::size_t longest() {
        std::size_t n = 0;
        for (std::size_t i = 0; i < N; ++i)
            n = std::max(n, length(i, std::make_index_sequence<N>{}));
        return n;
    }

    // The tag is checked as soon as it is met; the other entries are held until the variant is
    // known, then read as its fields. What the variant (or, before the tag, every variant) would
    // skip is checked and dropped instead, and elements beyond the variant's fields are counted:
    // so a value held costs memory only for what is read. `extra` counts elements of the array
    // form that were dropped before they reached this source.
    template <class S>
    static ReadResult<void> read_tagged(S& src, T& out, std::size_t extra) {
        std::optional<std::size_t> variant;
        Value rest;
        std::size_t fields = 0;    // the array form: the elements the variant reads
        std::size_t elements = 0;  // the array form: all elements after the tag
        if (src.peek() == Peek::Object) {
            rest = Value::object();
            if (auto r = src.begin_map(); !r) return r;
            std::string key;
            for (;;) {
                auto more = src.next_key(key);
                if (!more) return std::unexpected(more.error());
                if (!*more) break;
                if (key == Info::tag) {
                    if (variant) {
                        src.settle();
                        return std::unexpected(src.here(msg::duplicate_field(Info::tag)));
                    }
                    if (auto r = src.enter_value(); !r) return r;
                    auto i = read_tag(src);
                    if (!i) return std::unexpected(i.error());
                    variant = *i;
                    continue;
                }
                if (auto r = src.enter_value(); !r) return r;
                bool read =
                    variant ? knows(*variant, key, std::make_index_sequence<N>{}) : known_key(key);
                if (!read) {
                    if (auto r = src.drop(); !r) return r;
                    continue;
                }
                auto v = src.buffer(false);
                if (!v) return std::unexpected(v.error());
                rest.append(key, std::move(*v));
            }
            if (auto r = src.end_map(); !r) return r;
            if (!variant) return std::unexpected(src.here(msg::missing_field(Info::tag)));
        } else {
            rest = Value::array();
            if (auto r = src.begin_seq(); !r) return r;
            auto more = src.next_element();
            if (!more) return std::unexpected(more.error());
            if (!*more) {
                src.settle();
                return std::unexpected(src.here(msg::missing_field(Info::tag)));
            }
            auto i = read_tag(src);
            if (!i) return std::unexpected(i.error());
            variant = *i;
            fields = length(*variant, std::make_index_sequence<N>{});
            for (;; ++elements) {
                auto next = src.next_element();
                if (!next) return std::unexpected(next.error());
                if (!*next) break;
                if (elements >= fields) {
                    if (auto r = src.drop(); !r) return r;
                    continue;
                }
                auto v = src.buffer(false);
                if (!v) return std::unexpected(v.error());
                rest.append(std::move(*v));
            }
            if (auto r = src.end_seq(); !r) return r;
            elements += extra;
        }
        ValueSource inner(rest, Origin::Buffered);
        auto r = read_variant(inner, *variant, out, std::make_index_sequence<N>{});
        if (!r) return std::unexpected(src.fix(r.error()));
        // The variant read all it takes; the elements it was not given are too many.
        if (elements > fields)
            return std::unexpected(src.fix(JsonReadError::bare(
                msg::invalid_length(elements, msg::elements_in_sequence(fields)))));
        return r;
    }

    template <std::size_t... I>
    static ReadResult<void> read_variant(ValueSource& src, std::size_t index, T& out,
                                         std::index_sequence<I...>) {
        ReadResult<void> result;
        static_cast<void>(
            ((index == I ? (result = read_alternative<I>(src, out), true) : false) || ...));
        return result;
    }

    template <std::size_t I>
    static ReadResult<void> read_alternative(ValueSource& src, T& out) {
        using A = std::variant_alternative_t<I, Alternatives>;
        A alt{};
        if constexpr (HasRecord<A>) {
            if (auto r = read_record(src, alt); !r) return r;
        } else if (src.peek() == Peek::Array) {
            // A unit variant takes no further elements.
            if (auto r = src.begin_seq(); !r) return r;
            if (auto r = src.end_seq(); !r) return r;
        }
        out.value = std::move(alt);
        return {};
    }
};

template <TaggedChoice T>
struct Codec<T> : TaggedCodec<T> {};

// ---------------------------------------------------------------------------------------------
// Documents

struct TextOptions {
    bool track_path = false;
    bool ignore_trailing = false;  // the file and archive-entry kinds stop after the value
};

// Every reader below fails cleanly when memory runs out while it holds a value: what it held is
// freed on the way out and the error says where reading stopped.

template <class T, class C = Codec<T>>
ReadResult<T> read_text(std::string_view text, TextOptions options = {}) {
    TextReader reader(text);
    TextSource src(reader, options.track_path);
    try {
        T out{};
        if (auto r = C::read(src, out); !r) return std::unexpected(src.fix(r.error()));
        if (!options.ignore_trailing) {
            if (auto r = reader.end_of_document(); !r) return std::unexpected(r.error());
        }
        return out;
    } catch (const std::bad_alloc&) {
        return std::unexpected(src.fix(JsonReadError::bare(std::string(kOutOfMemory))));
    }
}

// A failure to read the file itself comes back with the system's text and no position.
template <class T, class C = Codec<T>>
ReadResult<T> read_file(std::FILE* file, TextOptions options = {}) {
    TextReader reader(file);
    TextSource src(reader, options.track_path);
    try {
        T out{};
        auto r = C::read(src, out);
        if (!reader.io_error().empty())
            return std::unexpected(JsonReadError::bare(reader.io_error()));
        if (!r) return std::unexpected(src.fix(r.error()));
        if (!options.ignore_trailing) {
            auto end = reader.end_of_document();
            if (!reader.io_error().empty())
                return std::unexpected(JsonReadError::bare(reader.io_error()));
            if (!end) return std::unexpected(end.error());
        }
        return out;
    } catch (const std::bad_alloc&) {
        return std::unexpected(src.fix(JsonReadError::bare(std::string(kOutOfMemory))));
    }
}

template <class T, class C = Codec<T>>
ReadResult<T> read_value(const Value& value, Origin origin = Origin::Parsed) {
    try {
        ValueSource src(value, origin);
        T out{};
        if (auto r = C::read(src, out); !r) return std::unexpected(r.error());
        return out;
    } catch (const std::bad_alloc&) {
        return std::unexpected(JsonReadError::bare(std::string(kOutOfMemory)));
    }
}

template <class T, class C = Codec<T>>
std::string to_text(const T& v, Layout layout) {
    std::string out;
    Writer w(out, layout);
    C::write(w, v);
    return out;
}

}  // namespace json
