/*
 * Pins how C++ record descriptions become TypeScript types and their matching shapes. Small
 * fixture records are described through the json::Enum, json::Record and json::Tagged
 * specialisations, as real records are. A TsModule collects the declarations found while a type is
 * walked, and render and shapes then write them out. The expected texts are compared whole, so the
 * order of declarations and keys matters, and each test that walks types starts with a fresh
 * module.
 */
#include "record_types/ts_type.hpp"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

namespace fixture {

// The order of the enumerators must match the names array of json::Enum below, which lists the
// texts by position: Fast is "fast", Careful is "careful".
enum class Mode { Fast, Careful };

struct Inner {
    std::string label;
};

// Flattened into Outer, so extra_count appears among Outer's own keys and no Extra is declared in
// the expected output.
struct Extra {
    std::uint64_t extra_count = 0;
};

// A tagged choice whose variant alternatives pair by position with the names in json::Tagged: Off
// with "off", Url with "url".
struct Choice {
    // Has no fields and no json::Record of its own; its case comes out as the tag alone, { kind:
    // "off" }, with the shape {}.
    struct Off {};
    struct Url {
        std::string url;
        bool pinned = false;
    };
    std::variant<Off, Url> value;
};

// Each member stands for a case of the type writer, so removing one drops coverage. A new member
// also needs an entry in the field table and in both expected texts below.
struct Outer {
    std::string id;
    std::optional<std::string> note;
    // Null belongs to the elements here, giving (string | null)[], whereas in inners it belongs to
    // the whole list, giving Inner[] | null.
    std::vector<std::optional<std::string>> slots;
    std::optional<std::vector<Inner>> inners;
    std::map<std::string, bool> flags;
    std::optional<std::pair<std::uint16_t, std::uint16_t>> size;
    Mode mode = Mode::Fast;
    Choice choice;
    // A second use of Inner after the list above, which shows that a record reached twice is still
    // declared once.
    Inner again;
    std::uint64_t count = 0;
    json::UtcInstant at;
    // Looks like note but differs in its field entry: the skip policy there makes the key itself
    // optional.
    std::optional<std::string> left_out;
    Extra extra;
};

}  // namespace fixture

template <>
struct json::Enum<fixture::Mode> {
    static constexpr std::array<std::string_view, 2> names{"fast", "careful"};
};
template <>
struct json::Record<fixture::Inner> {
    static constexpr std::string_view name = "Inner";
    static constexpr auto fields =
        std::tuple{field("label", &fixture::Inner::label, Presence::Required)};
};
template <>
struct json::Record<fixture::Extra> {
    static constexpr std::string_view name = "Extra";
    // No presence is given, yet the expected key is plain extra_count without a question mark,
    // since a tolerant reader does not make a key optional.
    static constexpr auto fields = std::tuple{field("extra_count", &fixture::Extra::extra_count)};
};
template <>
struct json::Tagged<fixture::Choice> {
    static constexpr std::string_view tag = "kind";
    // The colons cannot stand in a TypeScript name, so the module declares this choice as
    // FixtureChoice.
    static constexpr std::string_view name = "Fixture::Choice";
    static constexpr std::array<std::string_view, 2> names{"off", "url"};
    static constexpr bool whole_first = false;
};
// Describes the fields of one case. They are written in place beside the tag, and the name
// Choice::Url does not show up in the expected output.
template <>
struct json::Record<fixture::Choice::Url> {
    using T = fixture::Choice::Url;
    static constexpr std::string_view name = "Choice::Url";
    static constexpr bool variant = true;
    static constexpr auto fields =
        std::tuple{field("url", &T::url, Presence::Required), field("pinned", &T::pinned)};
};
template <>
struct json::Record<fixture::Outer> {
    using T = fixture::Outer;
    static constexpr std::string_view name = "Outer";
    // Points at the member whose fields are merged into this record. They follow the record's own
    // fields, so extra_count comes last.
    static constexpr auto flatten = &T::extra;
    // Keys are written in the order of this table. left_out is Required and still becomes
    // "left_out?", because skip_if decides whether the writer may omit a key.
    static constexpr auto fields = std::tuple{
        field("id", &T::id, Presence::Required),
        field("note", &T::note, Presence::Optional),
        field("slots", &T::slots),
        field("inners", &T::inners),
        field("flags", &T::flags),
        field("size", &T::size),
        field("mode", &T::mode, Presence::Required),
        field("choice", &T::choice),
        field("again", &T::again, Presence::Required),
        field<json::UsizeCodec>("count", &T::count),
        field("at", &T::at, Presence::Required),
        field("left_out", &T::left_out, Presence::Required).skip_if(json::absent),
    };
};

namespace {

// Every kind of member in one record: a key is optional only where a skip policy lets the writer
// leave it out, whatever the reader tolerates missing; null follows std::optional, nested records
// and choices are declared once under their names.
TEST(RecordTypes, WritesEachMemberKindAsTheCodecWritesIt) {
    record_types::TsModule m;
    // The result is just the name to use in a field; the declaration itself is kept in the module
    // until render.
    EXPECT_EQ(record_types::ts_type<fixture::Outer>(m), "Outer");
    // Inner is already known from walking Outer, so this call must not add a second declaration to
    // the text compared below.
    EXPECT_EQ(record_types::ts_type<std::vector<fixture::Inner>>(m), "Inner[]");
    // Outer comes first although Inner and FixtureChoice are met while its fields are walked: a
    // record takes its place before the records it contains.
    EXPECT_EQ(m.render("// header\n"),
              "// header\n"
              "\n"
              "export interface Outer {\n"
              "  id: string;\n"
              "  note: string | null;\n"
              "  slots: (string | null)[];\n"
              "  inners: Inner[] | null;\n"
              "  flags: Record<string, boolean>;\n"
              "  size: [number, number] | null;\n"
              "  mode: \"fast\" | \"careful\";\n"
              "  choice: FixtureChoice;\n"
              "  again: Inner;\n"
              "  count: number;\n"
              "  at: string;\n"
              "  left_out?: string | null;\n"
              "  extra_count: number;\n"
              "}\n"
              "\n"
              "export interface Inner {\n"
              "  label: string;\n"
              "}\n"
              "\n"
              "export type FixtureChoice =\n"
              "  | { kind: \"off\" }\n"
              "  | { kind: \"url\"; url: string; pinned: boolean };\n");
}

// The same walk gives every record and choice its shape, the types as data for the page's check:
// a record's fields under their keys ("key?" where the key may be missing), a tagged choice's
// fields by the tag's value, null admitted as `or_null`, lists, maps and pairs in place.
TEST(RecordTypes, WritesEachRecordsShapeBesideItsType) {
    record_types::TsModule m;
    // A record's shape is its quoted name, a reference into the table that shapes() writes. Asking
    // for the shape is enough to fill that table.
    EXPECT_EQ(record_types::ts_shape<fixture::Outer>(m), "\"Outer\"");
    EXPECT_EQ(m.shapes(),
              "  Outer: {\n"
              "    fields: {\n"
              "      id: \"string\",\n"
              "      note: { or_null: \"string\" },\n"
              "      slots: { array: { or_null: \"string\" } },\n"
              "      inners: { or_null: { array: \"Inner\" } },\n"
              "      flags: { map: \"boolean\" },\n"
              "      size: { or_null: { tuple: [\"number\", \"number\"] } },\n"
              "      mode: { one_of: [\"fast\", \"careful\"] },\n"
              "      choice: \"FixtureChoice\",\n"
              "      again: \"Inner\",\n"
              "      count: \"number\",\n"
              "      at: \"string\",\n"
              "      \"left_out?\": { or_null: \"string\" },\n"
              "      extra_count: \"number\",\n"
              "    },\n"
              "  },\n"
              "  Inner: {\n"
              "    fields: {\n"
              "      label: \"string\",\n"
              "    },\n"
              "  },\n"
              "  FixtureChoice: {\n"
              "    tag: \"kind\",\n"
              "    cases: {\n"
              "      off: {},\n"
              "      url: { url: \"string\", pinned: \"boolean\" },\n"
              "    },\n"
              "  },\n");
}

// Each member kind's type and shape side by side, as a field written in place holds them.
TEST(RecordTypes, GivesEachMemberKindATypeAndAShape) {
    using record_types::ts_form;
    record_types::TsModule m;
    // Joins both halves into one string, so a type that no longer agrees with its shape shows up
    // in a single comparison.
    auto both = [](const record_types::TsForm& f) { return f.type + " / " + f.shape; };
    EXPECT_EQ(both(ts_form<std::optional<std::string>>(m)),
              "string | null / { or_null: \"string\" }");
    // Forms nest: the vector becomes number[] and { array: "number" } first, and the map then
    // wraps each of them.
    EXPECT_EQ(both(ts_form<std::map<std::string, std::vector<std::uint32_t>>>(m)),
              "Record<string, number[]> / { map: { array: \"number\" } }");
    // An enum has no declared name, so its choices are spelled out wherever it is used, as a union
    // in the type and as one_of in the shape.
    EXPECT_EQ(both(ts_form<std::pair<std::string, fixture::Mode>>(m)),
              "[string, \"fast\" | \"careful\"] / { tuple: [\"string\", { one_of: [\"fast\", "
              "\"careful\"] }] }");
    EXPECT_EQ(both(ts_form<std::optional<fixture::Choice>>(m)),
              "FixtureChoice | null / { or_null: \"FixtureChoice\" }");
    EXPECT_EQ(both(ts_form<json::UtcInstant>(m)), "string / \"string\"");
}

// A key stays bare when it reads as an identifier. A question mark, a colon or slash, or a leading
// digit forces quotes, without which the generated object literal would not parse as meant.
TEST(RecordTypes, KeysOfShapesAreBareWhereTheyAreNames) {
    EXPECT_EQ(record_types::shape_key("instance_id"), "instance_id");
    EXPECT_EQ(record_types::shape_key("gameVersions"), "gameVersions");
    EXPECT_EQ(record_types::shape_key("left_out?"), "\"left_out?\"");
    EXPECT_EQ(record_types::shape_key("launch://started"), "\"launch://started\"");
    EXPECT_EQ(record_types::shape_key("3d"), "\"3d\"");
}

// In TypeScript [] binds tighter than |, so "a" | "b"[] would mean "a" or a list of "b".
// Parentheses are therefore needed around a union element.
TEST(RecordTypes, ArrayElementsThatAreUnionsAreParenthesised) {
    EXPECT_EQ(record_types::array_of("string"), "string[]");
    EXPECT_EQ(record_types::array_of("\"a\" | \"b\""), "(\"a\" | \"b\")[]");
    // The bar sits inside the angle brackets and the element as a whole is no union, so a plain
    // search for | would wrongly add parentheses.
    EXPECT_EQ(record_types::array_of("Record<string, A | B>"), "Record<string, A | B>[]");
    // Here the bar stands between the two braced types, outside any bracket, so the parentheses
    // are required.
    EXPECT_EQ(record_types::array_of("{ kind: \"a\" } | { kind: \"b\" }"),
              "({ kind: \"a\" } | { kind: \"b\" })[]");
}

}  // namespace
