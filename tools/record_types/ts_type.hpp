#pragma once
// The two forms of a member on the page, found from the member's C++ type (or the field's own
// codec) at compile time in one walk: its TypeScript type as the record codec writes it, and
// its shape, the same type as data that the page's check (frontend/src/ipc/record_check.ts)
// reads at run time. Records and tagged choices become named declarations of the module, with
// a named shape each; everything else is written in place. A member type or codec without a
// mapping here, or a mapping without a shape, stops the build, so that no field reaches the
// page untyped or unchecked.
//
// Shapes (the `Shape` type of record_check.ts):
//   "string", "number", "boolean", "null"      the value of that type
//   "Name"                                     the named shape of a record or tagged choice
//   { or_null: S }                             S or null
//   { array: S }                               an array of S
//   { map: S }                                 an object whose every value is S
//   { tuple: [S, T] }                          an array of exactly these
//   { one_of: ["a", "b"] }                     one of these texts
//   { fields: { key: S, "key?": T } }          a record (named only): "key?" may be missing
//   { tag: "kind", cases: { a: {...}, ... } }  a tagged choice: the tag's text chooses the
//                                              fields beside it (named, or in place for a
//                                              codec written by hand)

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

// A member's TypeScript type and its shape, both required: a mapping that names no shape does
// not compile.
struct TsForm {
    TsForm(std::string type_text, std::string shape_text)
        : type(std::move(type_text)), shape(std::move(shape_text)) {}
    std::string type;
    std::string shape;
};

template <class T>
struct TsType;  // no mapping: the member's type is not one the page can be told of yet

template <class T>
TsForm ts_form(TsModule& m) {
    return TsType<T>::form(m);
}
template <class T>
std::string ts_type(TsModule& m) {
    return ts_form<T>(m).type;
}
template <class T>
std::string ts_shape(TsModule& m) {
    return ts_form<T>(m).shape;
}

// The form of a field: its member type's, unless the field names a codec of its own.
template <class C, class M>
struct TsCodec;  // a field codec without a mapping

template <class M>
struct TsCodec<json::Codec<M>, M> {
    static TsForm form(TsModule& m) { return ts_form<M>(m); }
};

template <class U, const char* Name, class M>
struct TsCodec<json::UnsignedCodec<U, Name>, M> {
    static TsForm form(TsModule&) { return {"number", ts_literal("number")}; }
};

template <class T>
const void* type_key() {
    static const char key = 0;
    return &key;
}

template <class T>
concept HasFields = requires { json::Record<T>::fields; };
template <class T>
concept HasNames = requires { json::Enum<T>::names; };
template <class T>
concept IsTagged = requires { json::Tagged<T>::tag; };
template <class T>
concept Flattens = requires { json::Record<T>::flatten; };

// One field of a record in both forms: "key: type;" or "key?: type;", and `key: shape` or
// `"key?": shape`.
struct FieldForm {
    std::string line;
    std::string shape;
};

// Every field of the record, then those of the record it flattens; "key?" where the writer may
// leave the key out.
template <class T>
void field_forms(TsModule& m, std::vector<FieldForm>& out) {
    std::apply(
        [&](const auto&... f) {
            auto add = [&](const auto& field) {
                using F = std::remove_cvref_t<decltype(field)>;
                // The writer writes every key but those its skip policy leaves out, whatever
                // the reader would tolerate missing: only a skippable key may be absent.
                bool always = field.skip == nullptr;
                TsForm form = TsCodec<typename F::codec, typename F::member_type>::form(m);
                std::string key(field.key);
                out.push_back({key + (always ? ": " : "?: ") + form.type + ";",
                               shape_key(always ? key : key + "?") + ": " + form.shape});
            };
            (add(f), ...);
        },
        json::Record<T>::fields);
    if constexpr (Flattens<T>) {
        using Inner = std::remove_cvref_t<decltype(std::declval<T&>().*(json::Record<T>::flatten))>;
        field_forms<Inner>(m, out);
    }
}

// The record's fields as an object type and as the fields object of its shape: each on one line
// without indents, else one field a line under its indent.
template <class T>
TsForm object_body(TsModule& m, std::string_view lead, std::string_view type_indent = {},
                   std::string_view shape_indent = {}) {
    std::vector<FieldForm> fields;
    field_forms<T>(m, fields);
    std::vector<std::string> lines;
    if (!lead.empty()) lines.emplace_back(lead);
    for (const auto& f : fields) lines.push_back(f.line);
    std::string type = "{";
    if (type_indent.empty()) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            type += (i ? "; " : " ") + lines[i].substr(0, lines[i].size() - 1);
        type += " }";
    } else {
        for (const auto& l : lines) type += "\n" + std::string(type_indent) + l;
        type += "\n}";
    }
    if (fields.empty()) return {type, "{}"};
    std::string shape = "{";
    if (shape_indent.empty()) {
        for (std::size_t i = 0; i < fields.size(); ++i) shape += (i ? ", " : " ") + fields[i].shape;
        shape += " }";
    } else {
        std::string close(shape_indent.substr(0, shape_indent.size() - 2));
        for (const auto& f : fields) shape += "\n" + std::string(shape_indent) + f.shape + ",";
        shape += "\n" + close + "}";
    }
    return {type, shape};
}

template <HasFields T>
struct TsType<T> {
    static TsForm form(TsModule& m) {
        auto name = ts_name(json::Record<T>::name);
        if (m.claim(name, type_key<T>())) {
            // The shape as it stands in the module's table of shapes, two spaces in.
            TsForm body = object_body<T>(m, {}, "  ", "      ");
            m.define(name, "export interface " + name + " " + body.type + "\n");
            m.define_shape(name, "{\n    fields: " + body.shape + ",\n  }");
        }
        return {name, ts_literal(name)};
    }
};

template <HasNames T>
struct TsType<T> {
    static TsForm form(TsModule&) {
        std::string type;
        std::string names;
        for (auto n : json::Enum<T>::names) {
            type += (type.empty() ? "" : " | ") + ts_literal(n);
            names += (names.empty() ? "" : ", ") + ts_literal(n);
        }
        return {type, "{ one_of: [" + names + "] }"};
    }
};

// Each alternative as one object: the tag's value, then the alternative's own fields; the
// shape's cases by the tag's value, each the alternative's fields.
template <IsTagged T>
struct TsType<T> {
    using Info = json::Tagged<T>;
    using Alternatives = decltype(T{}.value);

    template <std::size_t... I>
    static std::vector<TsForm> alternatives(TsModule& m, std::index_sequence<I...>) {
        return {alternative<std::variant_alternative_t<I, Alternatives>>(m, Info::names[I])...};
    }
    template <class A>
    static TsForm alternative(TsModule& m, std::string_view tag_value) {
        auto lead = std::string(Info::tag) + ": " + ts_literal(tag_value) + ";";
        if constexpr (HasFields<A>)
            return object_body<A>(m, lead, {});
        else
            return {"{ " + lead.substr(0, lead.size() - 1) + " }", "{}"};
    }
    static TsForm form(TsModule& m) {
        auto name = ts_name(Info::name);
        if (m.claim(name, type_key<T>())) {
            std::string type = "export type " + name + " =";
            std::string cases;
            auto forms =
                alternatives(m, std::make_index_sequence<std::variant_size_v<Alternatives>>{});
            for (std::size_t i = 0; i < forms.size(); ++i) {
                type += "\n  | " + forms[i].type;
                cases += "\n      " + shape_key(Info::names[i]) + ": " + forms[i].shape + ",";
            }
            m.define(name, type + ";\n");
            m.define_shape(name, "{\n    tag: " + ts_literal(Info::tag) + ",\n    cases: {" +
                                     cases + "\n    },\n  }");
        }
        return {name, ts_literal(name)};
    }
};

template <>
struct TsType<std::string> {
    static TsForm form(TsModule&) { return {"string", ts_literal("string")}; }
};
template <>
struct TsType<bool> {
    static TsForm form(TsModule&) { return {"boolean", ts_literal("boolean")}; }
};
template <class T>
    requires std::is_arithmetic_v<T>
struct TsType<T> {
    static TsForm form(TsModule&) { return {"number", ts_literal("number")}; }
};
// RFC 3339 text.
template <>
struct TsType<json::UtcInstant> {
    static TsForm form(TsModule&) { return {"string", ts_literal("string")}; }
};
template <class T>
struct TsType<std::optional<T>> {
    static TsForm form(TsModule& m) {
        TsForm inner = ts_form<T>(m);
        return {inner.type + " | null", or_null(inner.shape)};
    }
};
template <class T>
struct TsType<std::vector<T>> {
    static TsForm form(TsModule& m) {
        TsForm inner = ts_form<T>(m);
        return {array_of(inner.type), "{ array: " + inner.shape + " }"};
    }
};
template <class T>
struct TsType<std::map<std::string, T>> {
    static TsForm form(TsModule& m) {
        TsForm inner = ts_form<T>(m);
        return {"Record<string, " + inner.type + ">", "{ map: " + inner.shape + " }"};
    }
};
template <class A, class B>
struct TsType<std::pair<A, B>> {
    static TsForm form(TsModule& m) {
        TsForm first = ts_form<A>(m);
        TsForm second = ts_form<B>(m);
        return {"[" + first.type + ", " + second.type + "]",
                "{ tuple: [" + first.shape + ", " + second.shape + "] }"};
    }
};

}  // namespace record_types
