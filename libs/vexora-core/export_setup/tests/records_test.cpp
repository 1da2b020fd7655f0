// The export records as stored files read them and as command arguments read them: one
// codec, whose answers differ only where the two sources differ (member order, repeated keys).
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "json/codec.hpp"
#include "vexora-core/export_setup/export_records.hpp"
#include "vexora-core/export_setup/export_wire.hpp"

namespace vexora {
namespace {

// A stored file's reading of `input`: the record written back compact, or the message.
template <class T>
std::string from_file(std::string_view input) {
    // Reads straight from the text, so the reader meets members in the order they are written,
    // repeats included.
    auto r = json::read_text<T>(input);
    // Takes the bare message, so the expected texts in the tables need nothing beyond the wording.
    if (!r) return r.error().message;
    return json::to_text(*r, json::Layout::Compact);
}

// A command argument's reading of `input`, through the readers of the wire form.
template <class T>
std::string from_wire(std::string_view input) {
    // Parses to a value first and reads the record from that. This extra step is where repeated
    // members collapse to the last one and where the reading order changes to byte order of names.
    auto parsed = json::parse_value(input);
    // Marks text that is not JSON at all, so a mistyped case shows as such and is not taken for a
    // reader's refusal.
    if (!parsed) return "bad test input: " + parsed.error().to_string();
    std::expected<T, std::string> r;
    // The branch is chosen at compile time and the others are discarded, which they must be: each
    // reader returns its own record type and would not assign to `r` for another T.
    if constexpr (std::is_same_v<T, ExportConfig>) {
        r = deserialize_ExportConfig_from_value(*parsed);
    } else if constexpr (std::is_same_v<T, ExportSelection>) {
        r = deserialize_ExportSelection_from_value(*parsed);
    } else if constexpr (std::is_same_v<T, ExportFormat>) {
        r = deserialize_ExportFormat_from_value(*parsed);
    } else if constexpr (std::is_same_v<T, ExportMeta>) {
        r = deserialize_ExportMeta_from_value(*parsed);
    } else {
        auto v = json::read_value<T>(*parsed, json::Origin::Parsed);
        if (v)
            r = std::move(*v);
        else
            r = std::unexpected(v.error().to_string());
    }
    if (!r) return r.error();
    // Written with the same layout as in from_file, so one expected text can serve for both
    // sources.
    return json::to_text(*r, json::Layout::Compact);
}

using Member = std::pair<std::string_view, std::optional<std::string_view>>;

// The six required members of a configuration, with some replaced (in place), dropped
// (nullopt) or added at the end.
std::string config(std::initializer_list<Member> changes = {}) {
    // A vector and not a map, because member order matters to the readers under test. Values are
    // raw JSON text, so a caller writes the quotes of a string itself.
    std::vector<std::pair<std::string, std::string>> members = {
        {"id", "\"a\""},        {"name", "\"n\""},    {"format", "\"packwiz\""},
        {"pack_name", "\"p\""}, {"version", "\"1\""}, {"selection", "{}"},
    };
    for (const auto& [key, value] : changes) {
        auto it = std::ranges::find_if(members, [&](const auto& m) { return m.first == key; });
        // Dropping a key that is not among the members does nothing.
        if (!value) {
            if (it != members.end()) members.erase(it);
        } else if (it != members.end()) {
            // Replacing in place keeps the member's position. For instance, changing "format"
            // leaves it between "name" and "pack_name".
            it->second = *value;
        } else {
            // A new key goes after "selection": config({{"sign", "true"}}) ends in
            // `"selection":{},"sign":true}`.
            members.emplace_back(key, *value);
        }
    }
    std::string out = "{";
    for (const auto& [key, value] : members) {
        // The text holds just the opening brace before the first member, so a length above 1 means
        // that a comma is due.
        if (out.size() > 1) out += ",";
        out += "\"" + key + "\":" + value;
    }
    return out + "}";
}

// The writer leaves no member out, not even an empty one. This text is both an expected answer and
// the base in which the selection test swaps single members.
constexpr std::string_view kEmptySelection =
    R"({"mods":[],"files":[],"known_mods":[],"optional":{},"flavor_groups":[],"flavor_assignments":{}})";

// The configuration of config() as the writer gives it back, every member written.
std::string written_config(std::string_view format = "packwiz", std::string_view created_at = "0") {
    // Shows the defaults for what config() does not give: empty author and sign_format, created_at
    // 0, both flags false. The two parameters are inserted as they are, format between quotes and
    // created_at without them.
    return std::string(R"({"id":"a","name":"n","format":")") + std::string(format) +
           R"(","pack_name":"p","author":"","version":"1","selection":)" +
           std::string(kEmptySelection) + R"(,"created_at":)" + std::string(created_at) +
           R"(,"unsup":false,"sign":false,"sign_format":""})";
}

struct Case {
    // Leaving out the third argument states that both sources must answer alike, so a difference
    // has to be written out in the table.
    Case(std::string in, std::string from_file, std::optional<std::string> from_wire = std::nullopt)
        : input(std::move(in)), file(std::move(from_file)), wire(std::move(from_wire)) {}
    std::string input;
    std::string file;                 // the stored file's answer
    std::optional<std::string> wire;  // the argument's answer, when it differs
};

// Runs each input through both readings. T must be named by the caller, since the cases are plain
// texts and nothing in them tells which record is meant.
template <class T>
void check(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        EXPECT_EQ(from_file<T>(c.input), c.file) << "file: " << c.input;
        // Falls back to the file's answer when the case gives none for the wire.
        EXPECT_EQ(from_wire<T>(c.input), c.wire.value_or(c.file)) << "wire: " << c.input;
    }
}

TEST(ParseExportFormat, CommandNamesTrimmedAndAsciiFolded) {
    // White space is trimmed at the ends only, so "pack wiz" fails, and then ASCII capitals are
    // folded: " MrPack\n" becomes "mrpack", another name for Modrinth. A text that is empty after
    // trimming is no format.
    const std::pair<std::string_view, std::optional<ExportFormat>> cases[] = {
        {"packwiz", ExportFormat::Packwiz},
        {" MrPack\n", ExportFormat::Modrinth},
        {"MODRINTH", ExportFormat::Modrinth},
        {"CF", ExportFormat::Curseforge},
        {"curseforge", ExportFormat::Curseforge},
        {"\u00a0cf\u2003", ExportFormat::Curseforge},  // Unicode white space is trimmed too
        {"curse", std::nullopt},
        {"zip", std::nullopt},
        {"", std::nullopt},
        {" \t\n", std::nullopt},
        {"pack wiz", std::nullopt},
        {"\u212a", std::nullopt},  // KELVIN SIGN: no Unicode case folding into ASCII names
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(parse_export_format(text), want) << text;
    // The extension does not identify the format: Packwiz and CurseForge both give "zip".
    EXPECT_EQ(export_format_extension(ExportFormat::Modrinth), "mrpack");
    EXPECT_EQ(export_format_extension(ExportFormat::Packwiz), "zip");
    EXPECT_EQ(export_format_extension(ExportFormat::Curseforge), "zip");
    EXPECT_EQ(export_format_json_name(ExportFormat::Curseforge), "curseforge");
}

TEST(ExportRecordsRead, Format) {
    // The common tail of the messages for unknown names. It lists the stored names, without the
    // "mrpack" and "cf" that commands accept.
    const std::string unknown = ", expected one of `packwiz`, `modrinth`, `curseforge`";
    // Stored names are stricter than command names: no aliases and no case folding. A format may
    // also be a map with exactly one key whose value is null, but it is written back as a plain
    // string in either case.
    check<ExportFormat>({
        {R"("curseforge")", R"("curseforge")"},
        {R"({"curseforge":null})", R"("curseforge")"},
        {R"("mrpack")", "unknown variant `mrpack`" + unknown},
        {R"("Packwiz")", "unknown variant `Packwiz`" + unknown},
        {R"({"zip":null})", "unknown variant `zip`" + unknown},
        {"{}", "invalid value: map, expected map with a single key"},
        {R"({"packwiz":null,"modrinth":null})",
         "invalid value: map, expected map with a single key"},
        {R"({"packwiz":1})", "invalid type: integer `1`, expected unit"},
        {"5", "invalid type: integer `5`, expected string or map"},
        {"null", "invalid type: null, expected string or map"},
    });
}

TEST(ExportRecordsRead, Config) {
    // The array form may stop early only where the remaining members have defaults. With four
    // values, the absent author (index 4) takes its default and the reader then fails on version
    // (index 5), hence "invalid length 5" for four values. Three values fail at pack_name, six at
    // selection, and seven are enough.
    const std::string elements = ", expected struct ExportConfig with 11 elements";
    // When several required members are missing, the first in declaration order is named. A
    // default stands in for an absent member, never for null. In the empty id case substr(9) cuts
    // `{"id":"a"` from the expected text, and insert(1, ...) puts the repeated member just after
    // the opening brace. The created_at cases sit on both sides of 18446744073709551615, the
    // largest 64-bit unsigned value, and a number with an exponent counts as floating point even
    // when it is whole.
    check<ExportConfig>({
        {config(), written_config()},
        {config({{"format", R"("curseforge")"}}), written_config("curseforge")},
        {config({{"format", R"({"curseforge":null})"}}), written_config("curseforge")},
        {config({{"format", R"("mrpack")"}}),
         "unknown variant `mrpack`, expected one of `packwiz`, `modrinth`, `curseforge`"},
        {config({{"id", std::nullopt}, {"name", std::nullopt}}), "missing field `id`"},
        {config({{"selection", std::nullopt}}), "missing field `selection`"},
        {config({{"version", std::nullopt}}), "missing field `version`"},
        // The empty text is a value, also for a required member.
        {config({{"id", R"("")"}}), std::string(R"({"id":"")") + written_config().substr(9)},
        {config({{"created_at", "-1"}}), "invalid value: integer `-1`, expected u64"},
        {config({{"created_at", "1.5"}}), "invalid type: floating point `1.5`, expected u64"},
        {config({{"created_at", "1e3"}}), "invalid type: floating point `1000.0`, expected u64"},
        {config({{"created_at", R"("1")"}}), "invalid type: string \"1\", expected u64"},
        {config({{"created_at", "18446744073709551615"}}),
         written_config("packwiz", "18446744073709551615")},
        {config({{"created_at", "18446744073709551616"}}),
         "invalid value: integer `18446744073709551616`, expected u64"},
        {config({{"unsup", "null"}}), "invalid type: null, expected a boolean"},
        {config({{"sign", R"("true")"}}), "invalid type: string \"true\", expected a boolean"},
        {config({{"author", "null"}}), "invalid type: null, expected a string"},
        {config({{"sign_format", "null"}}), "invalid type: null, expected a string"},
        // Unknown members are skipped whatever they hold; letter case matters.
        {config({{"comment", R"({"a":[[1,{"b":null}]],"c":null})"}, {"Sign", "null"}}),
         written_config()},
        // A stored file refuses a repeated member; an argument only ever sees its last value.
        {config({{"sign", "true"}, {"unsup", "false"}}).insert(1, R"("sign":false,)"),
         "duplicate field `sign`",
         R"({"id":"a","name":"n","format":"packwiz","pack_name":"p","author":"","version":"1","selection":)" +
             std::string(kEmptySelection) +
             R"(,"created_at":0,"unsup":false,"sign":true,"sign_format":""})"},
        {config({{"selection", R"({"flavor_groups":[{"name":"g"}]})"}}), "missing field `id`"},
        // The array form, values in declaration order.
        {R"(["a","n","packwiz","p","","1",{},0,false,false,""])", written_config()},
        {R"(["a","n","packwiz"])", "invalid length 3" + elements},
        {R"(["a","n","packwiz","p"])", "invalid length 5" + elements},
        {R"(["a","n","packwiz","p","","1"])", "invalid length 6" + elements},
        {R"(["a","n","packwiz","p","","1",{}])", written_config()},
        {R"(["a","n","packwiz","p","","1",{},0,false,false,"",1])", "trailing characters",
         "invalid length 12, expected fewer elements in array"},
        {"5", "invalid type: integer `5`, expected struct ExportConfig"},
    });
}

TEST(ExportRecordsRead, Selection) {
    const std::string empty(kEmptySelection);
    // Gives the text of an otherwise empty selection in which one member has the given raw JSON
    // value.
    auto with = [](std::string_view member, std::string_view value) {
        std::string out(kEmptySelection);
        // The opening quote is part of the search, so "mods" does not match inside "known_mods".
        auto at = out.find("\"" + std::string(member) + "\":");
        // An empty value is two characters long, so the colon's position plus 3 is just behind it,
        // at the next comma or at the brace closing the whole object. Searching from the colon
        // itself would stop at the inner brace of "{}".
        auto end = out.find_first_of(",}", out.find(':', at) + 3);  // past "[]" or "{}"
        return out.replace(at, end - at, "\"" + std::string(member) + "\":" + std::string(value));
    };
    // No member is required, so an empty object and an empty array both give the empty selection.
    // Lists keep their order and their repeats. When a map key comes twice the later value
    // replaces the earlier one whole: "a" ends with the default false from [false] and an empty
    // description, not the "x" given before. An absent side becomes "both", an absent default is
    // true for an optional mod and false for a flavor choice.
    check<ExportSelection>({
        {"{}", empty},
        {"[]", empty},
        {R"({"mods":[]})", empty},
        {R"({"mods":null})", "invalid type: null, expected a sequence"},
        {R"({"mods":[1]})", "invalid type: integer `1`, expected a string"},
        {R"({"mods":["b","a","b"]})", with("mods", R"(["b","a","b"])")},
        // The argument is read in byte order of the member names, the file in its own order.
        {R"({"mods":[1],"files":"x"})", "invalid type: integer `1`, expected a string",
         "invalid type: string \"x\", expected a sequence"},
        {R"({"optional":[]})", "invalid type: sequence, expected a map"},
        // Maps are written in byte order of their keys, a prefix first; a key given twice keeps
        // its later value.
        {R"({"optional":{"b":{},"ab":{},"B":{},"a":{"description":"x"},"a":[false]}})",
         with("optional",
              R"({"B":{"default":true,"description":""},"a":{"default":false,"description":""},)"
              R"("ab":{"default":true,"description":""},"b":{"default":true,"description":""}})")},
        {R"({"optional":{"m":{"description":"d"}}})",
         with("optional", R"({"m":{"default":true,"description":"d"}})")},
        {R"({"optional":{"m":[true,"d",1]}})", "trailing characters",
         "invalid length 3, expected fewer elements in array"},
        {R"({"optional":{"m":5}})", "invalid type: integer `5`, expected struct OptionalSpec"},
        {R"({"optional":{"m":{"default":null}}})", "invalid type: null, expected a boolean"},
        {R"({"flavor_groups":[{"id":"g"}]})",
         with("flavor_groups",
              R"([{"id":"g","name":"","description":"","side":"both","choices":[]}])")},
        {R"({"flavor_groups":[["g"]]})",
         with("flavor_groups",
              R"([{"id":"g","name":"","description":"","side":"both","choices":[]}])")},
        {R"({"flavor_groups":[{"id":"g","side":"server","choices":[{"id":"c"}]}]})",
         with("flavor_groups", R"([{"id":"g","name":"","description":"","side":"server","choices":)"
                               R"([{"id":"c","name":"","description":"","default":false}]}])")},
        {R"({"flavor_groups":[{}]})", "missing field `id`"},
        {R"({"flavor_groups":[[]]})",
         "invalid length 0, expected struct FlavorGroupSpec with 5 elements"},
        {R"({"flavor_groups":[{"id":"g","choices":[[]]}]})",
         "invalid length 0, expected struct FlavorChoiceSpec with 4 elements"},
        {R"({"flavor_groups":[{"id":"g","side":null}]})", "invalid type: null, expected a string"},
        {R"({"flavor_assignments":{"m":["c","c"]}})",
         with("flavor_assignments", R"({"m":["c","c"]})")},
        {R"({"flavor_assignments":{"m":"c"}})", "invalid type: string \"c\", expected a sequence"},
        {R"([["x"]])", with("mods", R"(["x"])")},
        {R"([[],[],[],{},[],{},[]])", "trailing characters",
         "invalid length 7, expected fewer elements in array"},
        {R"({"extra":null,"flavor_groups":[{"id":"g","x":{"y":[null]}}]})",
         with("flavor_groups",
              R"([{"id":"g","name":"","description":"","side":"both","choices":[]}])")},
        {"null", "invalid type: null, expected struct ExportSelection"},
    });
}

TEST(ExportRecordsRead, Meta) {
    // The four members that have no default. Without braces, so that cases can add further members
    // behind them.
    const std::string some = R"("name":"n","version":"v","mc_version":"m","loader":"l")";
    // loader_version may be null or absent and is written as null in both cases, while null for
    // author is refused. The array form is stricter than the object form: five values are refused
    // although the sixth is the one that may be absent from an object.
    check<ExportMeta>({
        {"{" + some + "}",
         R"({"name":"n","author":"","version":"v","mc_version":"m","loader":"l","loader_version":null})"},
        {"{" + some + R"(,"loader_version":null,"other":5})",
         R"({"name":"n","author":"","version":"v","mc_version":"m","loader":"l","loader_version":null})"},
        {"{" + some + R"(,"loader_version":"0.15","author":"me"})",
         R"({"name":"n","author":"me","version":"v","mc_version":"m","loader":"l","loader_version":"0.15"})"},
        {"{" + some + R"(,"author":null})", "invalid type: null, expected a string"},
        {R"({"name":"n","version":"v","mc_version":"m"})", "missing field `loader`"},
        {"{}", "missing field `name`"},
        {R"(["n","a","v","m","l",null])",
         R"({"name":"n","author":"a","version":"v","mc_version":"m","loader":"l","loader_version":null})"},
        {R"(["n","a","v","m","l"])",
         "invalid length 5, expected struct ExportMeta with 6 elements"},
        {R"(["n","a","v","m","l","x",1])", "trailing characters",
         "invalid length 7, expected fewer elements in array"},
        {"true", "invalid type: boolean `true`, expected struct ExportMeta"},
    });
}

// Sets all eleven members, so that one lost or swapped in writing or reading breaks the equality
// in the round trip.
ExportConfig full_config() {
    ExportConfig c;
    // The outer spaces must survive, since the record readers do not trim.
    c.id = " id ";
    c.name = "Name \u00e9";
    c.format = ExportFormat::Curseforge;
    c.pack_name = "Pack";
    c.author = "Me";
    c.version = "1.2";
    // The largest 64-bit unsigned value. A detour through a double would round it to 2^64 and lose
    // it.
    c.created_at = 18446744073709551615ull;
    c.unsup = true;
    c.sign = true;
    c.sign_format = "ed25519";
    auto& s = c.selection;
    // Unsorted and with a repeat, so that sorting or removing duplicates on the way would be
    // noticed.
    s.mods = {"mods/b.jar", "mods/a.jar", "mods/b.jar"};
    s.files = {"config", "options.txt"};
    s.known_mods = {"mods/a.jar"};
    // The line break has to be escaped in the written text and restored on reading.
    s.optional = {{"mods/b.jar", {false, "off\n"}}, {"mods/a.jar", {true, ""}}};
    // The second group has no choices and the second choice no name, so empty parts are covered
    // inside nested records as well.
    s.flavor_groups = {{"g", "G", "d", "client", {{"c1", "C1", "", true}, {"c2", "", "x", false}}},
                       {"h", "", "", "both", {}}};
    // The choices stand in the order c2, c1, and the second mod has an empty list, which must come
    // back as a present key and not vanish.
    s.flavor_assignments = {{"mods/b.jar", {"c2", "c1"}}, {"mods/a.jar", {}}};
    return c;
}

TEST(ExportWire, WriteThenReadGivesTheSameRecords) {
    const ExportConfig full = full_config();
    // The opposite of the full record: nearly everything is left at its default, so the round trip
    // also covers empty members.
    ExportConfig bare;
    bare.id = "x";
    bare.format = ExportFormat::Packwiz;
    for (const ExportConfig& c : {full, bare}) {
        const std::string compact = json::to_text(c, json::Layout::Compact);
        // Dereferenced without a check, because the text comes from the writer a line above and
        // must parse.
        auto wire = deserialize_ExportConfig_from_value(*json::parse_value(compact));
        ASSERT_TRUE(wire) << wire.error();
        EXPECT_EQ(*wire, c);
        // The file side reads the indented layout and the wire side the compact one, so the result
        // must not depend on white space.
        auto file = json::read_text<ExportConfig>(json::to_text(c, json::Layout::Pretty));
        ASSERT_TRUE(file) << file.error().to_string();
        EXPECT_EQ(*file, c);
        // Writing the record that was read gives the first text again, so repeated saving does not
        // alter it.
        EXPECT_EQ(json::to_text(*file, json::Layout::Compact), compact);
    }
    // The selection is also read as a record of its own, not just as a member of a configuration.
    auto sel = deserialize_ExportSelection_from_value(
        *json::parse_value(json::to_text(full.selection, json::Layout::Compact)));
    ASSERT_TRUE(sel) << sel.error();
    EXPECT_EQ(*sel, full.selection);

    // One record with a loader_version and one without, so that null must come back as no value
    // and not as an empty text.
    for (const ExportMeta& m :
         {ExportMeta{"n", "a", "v", "m", "l", "x"}, ExportMeta{"n", "", "", "", "", {}}}) {
        auto back = deserialize_ExportMeta_from_value(
            *json::parse_value(json::to_text(m, json::Layout::Compact)));
        ASSERT_TRUE(back) << back.error();
        EXPECT_EQ(*back, m);
    }
}

TEST(ExportWire, ValuesOfAnyOriginReadInByteOrderOfNames) {
    // A value built in document order, a name repeated: the reader sees `files` before `mods`,
    // and refuses the second `files` as it would in a file.
    json::Value v = json::Value::object();
    // A list holding the number 1 is wrong for `mods`, whose elements must be strings. If `mods`
    // were read first, the error would be about that integer and not about `files`.
    json::Value one = json::Value::array();
    one.append(json::Value::of_unsigned(1));
    // append does not look for an existing name, so the object really holds `files` twice, unlike
    // one that comes from parse_value.
    v.append("mods", one);
    v.append("files", json::Value::array());
    // A string is the wrong type for `files` too, so the expected message also shows that the
    // repeat is noticed before the second value is read.
    v.append("files", json::Value::of_string("x"));
    auto r = deserialize_ExportSelection_from_value(v);
    ASSERT_FALSE(r);
    // This exact message proves both points at once: `files` was reached before `mods`, and its
    // repeat was refused.
    EXPECT_EQ(r.error(), "duplicate field `files`");
}

}  // namespace
}  // namespace vexora
