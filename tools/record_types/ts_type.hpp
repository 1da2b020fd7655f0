#pragma once
// The TypeScript type of a member as the record codec writes it, found from the member's C++
// type (or the field's own codec) at compile time. Records and tagged choices become named
// declarations of the module; everything else is written in place. A member type or codec
// without a mapping here stops the build, so that no field reaches the page untyped.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "json/date_time.hpp"
#include "json/record.hpp"
#include "record_types/ts_module.hpp"

namespace record_types {

template <class T>
struct TsType;  // no mapping: the member's type is not one the page can be told of yet

template <class T>
std::string ts_type(TsModule& m) {
    return TsType<T>::text(m);
}

// The type of a field: its member type's, unless the field names a codec of its own.
template <class C, class M>
struct TsCodec;  // a field codec without a mapping

template <class M>
struct TsCodec<json::Codec<M>, M> {
    static std::string text(TsModule& m) { return ts_type<M>(m); }
};

template <class U, const char* Name, class M>
struct TsCodec<json::UnsignedCodec<U, Name>, M> {
    static std::string text(TsModule&) { return "number"; }
};

template <class T>
const void* type_key() {
    static const char key = 0;
    return &key;
}

inline std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

template <class T>
concept HasFields = requires { json::Record<T>::fields; };
template <class T>
concept HasNames = requires { json::Enum<T>::names; };
template <class T>
concept IsTagged = requires { json::Tagged<T>::tag; };
template <class T>
concept Flattens = requires { json::Record<T>::flatten; };

// "  key: type;" for every field of the record, then those of the record it flattens; "key?:"
// where the writer may leave the key out.
template <class T>
void field_lines(TsModule& m, std::vector<std::string>& out) {
    std::apply(
        [&](const auto&... f) {
            auto line = [&](const auto& field) {
                using F = std::remove_cvref_t<decltype(field)>;
                // The writer writes every key but those its skip policy leaves out, whatever
                // the reader would tolerate missing: only a skippable key may be absent.
                bool always = field.skip == nullptr;
                out.push_back(std::string(field.key) + (always ? ": " : "?: ") +
                              TsCodec<typename F::codec, typename F::member_type>::text(m) + ";");
            };
            (line(f), ...);
        },
        json::Record<T>::fields);
    if constexpr (Flattens<T>) {
        using Inner = std::remove_cvref_t<decltype(std::declval<T&>().*(json::Record<T>::flatten))>;
        field_lines<Inner>(m, out);
    }
}

template <class T>
std::string object_body(TsModule& m, std::string_view lead, std::string_view indent) {
    std::vector<std::string> lines;
    if (!lead.empty()) lines.emplace_back(lead);
    field_lines<T>(m, lines);
    std::string out = "{";
    if (indent.empty()) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            out += (i ? "; " : " ") + lines[i].substr(0, lines[i].size() - 1);
        return out + " }";
    }
    for (const auto& l : lines) out += "\n" + std::string(indent) + l;
    return out + "\n}";
}

template <HasFields T>
struct TsType<T> {
    static std::string text(TsModule& m) {
        auto name = ts_name(json::Record<T>::name);
        if (m.claim(name, type_key<T>()))
            m.define(name, "export interface " + name + " " + object_body<T>(m, {}, "  ") + "\n");
        return name;
    }
};

template <HasNames T>
struct TsType<T> {
    static std::string text(TsModule&) {
        std::string out;
        for (auto n : json::Enum<T>::names) out += (out.empty() ? "" : " | ") + quoted(n);
        return out;
    }
};

// Each alternative as one object: the tag's value, then the alternative's own fields.
template <IsTagged T>
struct TsType<T> {
    using Info = json::Tagged<T>;
    using Alternatives = decltype(T{}.value);

    template <std::size_t... I>
    static std::vector<std::string> alternatives(TsModule& m, std::index_sequence<I...>) {
        return {alternative<std::variant_alternative_t<I, Alternatives>>(m, Info::names[I])...};
    }
    template <class A>
    static std::string alternative(TsModule& m, std::string_view tag_value) {
        auto lead = std::string(Info::tag) + ": " + quoted(tag_value) + ";";
        if constexpr (HasFields<A>)
            return object_body<A>(m, lead, {});
        else
            return "{ " + lead.substr(0, lead.size() - 1) + " }";
    }
    static std::string text(TsModule& m) {
        auto name = ts_name(Info::name);
        if (m.claim(name, type_key<T>())) {
            std::string out = "export type " + name + " =";
            for (const auto& a :
                 alternatives(m, std::make_index_sequence<std::variant_size_v<Alternatives>>{}))
                out += "\n  | " + a;
            m.define(name, out + ";\n");
        }
        return name;
    }
};

template <>
struct TsType<std::string> {
    static std::string text(TsModule&) { return "string"; }
};
template <>
struct TsType<bool> {
    static std::string text(TsModule&) { return "boolean"; }
};
template <class T>
    requires std::is_arithmetic_v<T>
struct TsType<T> {
    static std::string text(TsModule&) { return "number"; }
};
// RFC 3339 text.
template <>
struct TsType<json::UtcInstant> {
    static std::string text(TsModule&) { return "string"; }
};
template <class T>
struct TsType<std::optional<T>> {
    static std::string text(TsModule& m) { return ts_type<T>(m) + " | null"; }
};
template <class T>
struct TsType<std::vector<T>> {
    static std::string text(TsModule& m) { return array_of(ts_type<T>(m)); }
};
template <class T>
struct TsType<std::map<std::string, T>> {
    static std::string text(TsModule& m) { return "Record<string, " + ts_type<T>(m) + ">"; }
};
template <class A, class B>
struct TsType<std::pair<A, B>> {
    static std::string text(TsModule& m) {
        return "[" + ts_type<A>(m) + ", " + ts_type<B>(m) + "]";
    }
};

}  // namespace record_types
