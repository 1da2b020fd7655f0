/*
 * Covers unsup.toml in both directions: parse_unsup_toml with its several accepted shapes, and
 * write_unsup_toml with the clean-up it applies to its input. Reading is checked against
 * hand-built UnsupToml values and exact messages. Writing is checked against exact text and by
 * parsing that text again, so several writer tests also depend on the reader. Many expectations
 * turn on which variant alternative a value landed in, not only on its contents.
 */
#include "packwiz/formats/unsup_file.hpp"

#include <gtest/gtest.h>

namespace packwiz {
namespace {

// These messages replace whatever went wrong inside the value, so very different mistakes in the
// tables below share one expected text.
constexpr const char* kChoicesFail = "data did not match any variant of untagged enum Choices";
constexpr const char* kFlavorsFail = "data did not match any variant of untagged enum StringOrVec";

// A text that parses gives "read", which matches none of the expected messages. The unnamed
// namespace keeps this helper apart from the one of the same name in the pack.toml tests.
std::string message_of(std::string_view text) {
    auto r = parse_unsup_toml(text);
    return r ? "read" : r.error().message;
}

using Ids = std::vector<std::string>;
using Records = std::vector<RawChoice>;

TEST(UnsupFile, ReadsGroupsAssignmentsAndFeatures) {
    // An empty text and one with only unknown content both equal a default-built UnsupToml, so
    // unknown tables leave no trace.
    for (const char* empty : {"", "other = 1\n[elsewhere]\nx = [1, {a = 2}]\n"}) {
        auto r = parse_unsup_toml(empty);
        ASSERT_TRUE(r) << r.error().display();
        EXPECT_EQ(*r, UnsupToml{});
    }

    // One document with all three tables. zeta is written before alpha to show that the map sorts,
    // its id = "other" is ignored in favour of the table key, and the two groups use the two forms
    // of choices. The metafile key is quoted because a bare TOML key can hold neither slashes nor
    // dots.
    auto r = parse_unsup_toml(
        "[flavor_groups.zeta]\nname = \"Z\"\nid = \"other\"\nside = \"server\"\nchoices = [\"a\", "
        "\"b\"]\n"
        "[flavor_groups.alpha]\ndescription = \"D\"\n"
        "[[flavor_groups.alpha.choices]]\nid = \"x\"\nname = \"X\"\n"
        "[[flavor_groups.alpha.choices]]\nid = \"y\"\ndescription = \"why\"\nextra = 1\n"
        "[metafile.\"/mods/a.pw.toml\"]\nflavors = \"x\"\n"
        "[metafile.b]\nflavors = [\"a\", \"b\"]\n"
        "[metafile.c]\nnote = 1\n"
        "[features]\nmetafiles_zip = true\n");
    ASSERT_TRUE(r) << r.error().display();
    UnsupToml want;
    want.flavor_groups["zeta"] = RawFlavorGroup{"Z", {}, "server", Choices{Ids{"a", "b"}}};
    want.flavor_groups["alpha"] = RawFlavorGroup{
        {}, "D", {}, Choices{Records{RawChoice{"x", "X", {}}, RawChoice{"y", {}, "why"}}}};
    want.metafile["/mods/a.pw.toml"] = RawMetafile{StringOrVec{"x"}};
    want.metafile["b"] = RawMetafile{StringOrVec{Ids{"a", "b"}}};
    // A metafile table without flavors still gets its entry, only with the optional left empty.
    want.metafile["c"] = RawMetafile{};
    want.features.metafiles_zip = true;
    EXPECT_EQ(*r, want);
    EXPECT_EQ(r->flavor_groups.begin()->first, "alpha");  // byte order of the ids
    EXPECT_EQ(want.metafile["/mods/a.pw.toml"].flavors->list(), Ids{"x"});
    // Plain ids become records that carry nothing but the id.
    EXPECT_EQ(want.flavor_groups["zeta"].choices.records(),
              (Records{RawChoice{"a", {}, {}}, RawChoice{"b", {}, {}}}));
}

TEST(UnsupFile, ChoicesAndFlavorsTakeTheFirstFormThatFits) {
    struct Case {
        const char* choices;
        Choices want;
    };
    // The empty array would fit both forms and lands in the records one. Equality of the variants
    // also compares which alternative is held, so Choices{Records{}} and Choices{Ids{}} differ. A
    // record may itself be an array read by position, as id, name, description: ["b", "B"] gives
    // id b and name B. Tables and arrays may be mixed in one list.
    const Case cases[] = {
        {"[]", Choices{Records{}}},
        {"[\"a\"]", Choices{Ids{"a"}}},
        {"[{id = \"a\"}, {id = \"b\", name = \"B\", description = \"d\", x = 1}]",
         Choices{Records{RawChoice{"a", {}, {}}, RawChoice{"b", "B", "d"}}}},
        {"[[\"a\"], [\"b\", \"B\"], [\"c\", \"C\", \"see\"]]",
         Choices{
             Records{RawChoice{"a", {}, {}}, RawChoice{"b", "B", {}}, RawChoice{"c", "C", "see"}}}},
        {"[{id = \"a\"}, [\"b\"]]",
         Choices{Records{RawChoice{"a", {}, {}}, RawChoice{"b", {}, {}}}}},
    };
    for (const auto& c : cases) {
        auto r = parse_unsup_toml(std::string("[flavor_groups.g]\nchoices = ") + c.choices + "\n");
        ASSERT_TRUE(r) << c.choices << "\n" << r.error().display();
        EXPECT_EQ(r->flavor_groups.at("g").choices, c.want) << c.choices;
    }
    // With no choices key the member's default stays, which is an empty id list, whereas an
    // explicit [] gives an empty record list.
    auto absent = parse_unsup_toml("[flavor_groups.g]\nname = \"G\"\n");
    ASSERT_TRUE(absent);
    EXPECT_EQ(absent->flavor_groups.at("g").choices, Choices{Ids{}});

    struct Flavors {
        const char* flavors;
        StringOrVec want;
    };
    // Order and duplicates are kept, and a single string stays a string instead of turning into a
    // list of one.
    const Flavors flavors[] = {
        {"\"x\"", StringOrVec{"x"}},
        {"[]", StringOrVec{Ids{}}},
        {"[\"x\", \"y\", \"x\"]", StringOrVec{Ids{"x", "y", "x"}}},
    };
    for (const auto& f : flavors) {
        auto r = parse_unsup_toml(std::string("[metafile.m]\nflavors = ") + f.flavors + "\n");
        ASSERT_TRUE(r) << f.flavors << "\n" << r.error().display();
        EXPECT_EQ(r->metafile.at("m").flavors, f.want) << f.flavors;
    }
}

TEST(UnsupFile, Failures) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Choices must fit one form as a whole: "a" beside {id = "b"} suits neither, and a single
    // record without an id, or with a number for its name, spoils the list. Inside choices an
    // array of four is refused for a record of three fields, unlike the surplus elements that
    // ArrayFormsOfRecords accepts. Errors outside the two enums keep their own specific wording.
    const Case cases[] = {
        {"[flavor_groups.g]\nchoices = \"a\"\n", kChoicesFail},
        {"[flavor_groups.g]\nchoices = 5\n", kChoicesFail},
        {"[flavor_groups.g]\nchoices = {id = \"a\"}\n", kChoicesFail},
        {"[flavor_groups.g]\nchoices = [\"a\", {id = \"b\"}]\n", kChoicesFail},
        {"[flavor_groups.g]\nchoices = [{name = \"no id\"}]\n", kChoicesFail},
        {"[[flavor_groups.g.choices]]\nid = \"a\"\n[[flavor_groups.g.choices]]\nname = \"N\"\n",
         kChoicesFail},
        {"[flavor_groups.g]\nchoices = [{id = \"a\", name = 5}]\n", kChoicesFail},
        {"[flavor_groups.g]\nchoices = [[]]\n", kChoicesFail},
        {"[flavor_groups.g]\nchoices = [[\"a\", \"b\", \"c\", \"d\"]]\n", kChoicesFail},
        {"[flavor_groups.g]\nchoices = [1979-05-27]\n", kChoicesFail},
        {"[metafile.m]\nflavors = 5\n", kFlavorsFail},
        {"[metafile.m]\nflavors = [\"a\", 1]\n", kFlavorsFail},
        {"[metafile.m]\nflavors = {a = \"b\"}\n", kFlavorsFail},
        {"[features]\nmetafiles_zip = \"yes\"\n",
         "invalid type: string \"yes\", expected a boolean"},
        {"flavor_groups = [\"a\"]\n", "invalid type: sequence, expected a map"},
        {"metafile = [[\"a\"]]\n", "invalid type: sequence, expected a map"},
        {"flavor_groups = \"g\"\n", "invalid type: string \"g\", expected a map"},
        {"[flavor_groups]\ng = \"x\"\n",
         "invalid type: string \"x\", expected struct RawFlavorGroup"},
        {"[flavor_groups.g]\nname = 1\n", "invalid type: integer `1`, expected a string"},
        {"[flavor_groups.g]\nside = true\n", "invalid type: boolean `true`, expected a string"},
        {"[metafile]\nm = 5\n", "invalid type: integer `5`, expected struct RawMetafile"},
        {"features = 1\n", "invalid type: integer `1`, expected struct Features"},
        {"features = [\"no\"]\n", "invalid type: string \"no\", expected a boolean"},
    };
    for (const auto& c : cases) EXPECT_EQ(message_of(c.text), c.message) << c.text;

    // The position is that of the whole value: column 11 is the opening bracket after "choices =
    // ", not the 2 further along that keeps the list from fitting.
    auto at = parse_unsup_toml("[flavor_groups.g]\nname = \"G\"\nchoices = [\"a\", 2]\n");
    ASSERT_FALSE(at);
    EXPECT_EQ(at.error().line, 3u);
    EXPECT_EQ(at.error().column, 11u);
}

TEST(UnsupFile, ArrayFormsOfRecords) {
    // Arrays standing in for tables fill the fields in declared order: g takes name, description,
    // side and choices, and "beyond" is dropped. Short arrays leave the remaining fields at their
    // defaults, and [] is fine for a metafile because it has no required field.
    auto r = parse_unsup_toml(
        "features = [true, \"beyond\"]\n"
        "[flavor_groups]\ng = [\"G\", \"D\", \"client\", [\"a\"], \"beyond\"]\nh = [\"H\"]\n"
        "[metafile]\nm = [[\"x\", \"y\"], 7]\nn = []\n");
    ASSERT_TRUE(r) << r.error().display();
    EXPECT_EQ(r->flavor_groups.at("g"), (RawFlavorGroup{"G", "D", "client", Choices{Ids{"a"}}}));
    // h stops after its name, so its choices keep the default id list.
    EXPECT_EQ(r->flavor_groups.at("h"), (RawFlavorGroup{"H", {}, {}, Choices{Ids{}}}));
    EXPECT_EQ(r->metafile.at("m"), (RawMetafile{StringOrVec{Ids{"x", "y"}}}));
    EXPECT_EQ(r->metafile.at("n"), RawMetafile{});
    EXPECT_TRUE(r->features.metafiles_zip);
}

PackFlavorChoice choice(std::string id, std::string name = "",
                        std::optional<std::string> description = {}) {
    return PackFlavorChoice{std::move(id), std::move(name), std::move(description)};
}

TEST(UnsupFile, WrittenText) {
    // Input that needs every clean-up: groups out of order, padded descriptions and side, blank
    // names and a blank description, and a side with a capital letter.
    std::vector<PackFlavorGroup> groups = {
        PackFlavorGroup{"shaders",
                        "Shaders",
                        " Pick one  ",
                        " client ",
                        {choice("fancy", "Fancy", "  lots "), choice("fast", "   ", " ")}},
        PackFlavorGroup{"audio", "  ", std::nullopt, "Client", {}},
    };
    // The empty list for /mods/a.pw.toml must produce no table, while the repeated "fast" must
    // survive.
    std::map<std::string, std::vector<std::string>> assigned = {
        {"/mods/b.pw.toml", {"fast", "fancy", "fast"}},
        {"/mods/a.pw.toml", {}},
        {"/mods/a", {"fancy"}}};
    std::string text = write_unsup_toml(groups, assigned);
    // audio sorts before shaders. Its blank name becomes the id, and "Client" turns into "both".
    // The side of shaders has to come before its [[...]] blocks, since in TOML a key after such a
    // header belongs to that block.
    EXPECT_EQ(text,
              "[flavor_groups.audio]\n"
              "name = \"audio\"\n"
              "side = \"both\"\n"
              "choices = []\n"
              "\n"
              "[flavor_groups.shaders]\n"
              "name = \"Shaders\"\n"
              "description = \"Pick one\"\n"
              "side = \"client\"\n"
              "\n"
              "[[flavor_groups.shaders.choices]]\n"
              "id = \"fancy\"\n"
              "name = \"Fancy\"\n"
              "description = \"lots\"\n"
              "\n"
              "[[flavor_groups.shaders.choices]]\n"
              "id = \"fast\"\n"
              "name = \"fast\"\n"
              "\n"
              "[metafile.\"/mods/a\"]\n"
              "flavors = [\"fancy\"]\n"
              "\n"
              "[metafile.\"/mods/b.pw.toml\"]\n"
              "flavors = [\"fast\", \"fancy\", \"fast\"]\n");

    auto back = parse_unsup_toml(text);
    ASSERT_TRUE(back) << back.error().display();
    // Reading back gives the cleaned values, not the input. The written [] of audio returns as an
    // empty record list.
    UnsupToml want;
    want.flavor_groups["audio"] = RawFlavorGroup{"audio", {}, "both", Choices{Records{}}};
    want.flavor_groups["shaders"] = RawFlavorGroup{
        "Shaders", "Pick one", "client",
        Choices{Records{RawChoice{"fancy", "Fancy", "lots"}, RawChoice{"fast", "fast", {}}}}};
    want.metafile["/mods/a"] = RawMetafile{StringOrVec{Ids{"fancy"}}};
    want.metafile["/mods/b.pw.toml"] = RawMetafile{StringOrVec{Ids{"fast", "fancy", "fast"}}};
    EXPECT_EQ(*back, want);
}

TEST(UnsupFile, WriterNormalisesItsInput) {
    // Sends one side through writer and reader. "none" would mean that no side was written, and
    // "unread" that the text did not parse.
    auto side_of = [](std::string side) {
        std::vector<PackFlavorGroup> g = {PackFlavorGroup{"g", "G", {}, std::move(side), {}}};
        auto r = parse_unsup_toml(write_unsup_toml(g, {}));
        return r ? r->flavor_groups.at("g").side.value_or("none") : "unread";
    };
    EXPECT_EQ(side_of("client"), "client");
    // The no-break space is trimmed like the tab, so trimming covers more than ASCII whitespace.
    EXPECT_EQ(side_of("\t client \u00a0"), "client");
    EXPECT_EQ(side_of("server"), "server");
    // The match is case-sensitive.
    EXPECT_EQ(side_of("Client"), "both");
    EXPECT_EQ(side_of("both"), "both");
    EXPECT_EQ(side_of(""), "both");
    EXPECT_EQ(side_of("anything"), "both");

    // The later of two groups with one id is written, in the id's place.
    std::vector<PackFlavorGroup> twice = {PackFlavorGroup{"b", "first", {}, "", {choice("x")}},
                                          PackFlavorGroup{"a", " A ", {}, "", {}},
                                          PackFlavorGroup{"b", "second", "d", "server", {}}};
    auto r = parse_unsup_toml(write_unsup_toml(twice, {}));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->flavor_groups.size(), 2u);
    EXPECT_EQ(r->flavor_groups.at("a").name, " A ");  // not trimmed
    EXPECT_EQ(r->flavor_groups.at("b"),
              (RawFlavorGroup{"second", "d", "server", Choices{Records{}}}));

    EXPECT_EQ(write_unsup_toml({}, {}), "");
    // An assignment without flavors leaves not even an empty metafile table behind.
    EXPECT_EQ(write_unsup_toml({}, {{"/mods/a.pw.toml", {}}}), "");
    EXPECT_EQ(write_unsup_toml({}, {{"/m", {"x"}}}), "[metafile.\"/m\"]\nflavors = [\"x\"]\n");
    // The name is not valid UTF-8. The function has no error channel, so the result is the same
    // empty text as for no input.
    std::vector<PackFlavorGroup> bad = {PackFlavorGroup{"g", "\xff", {}, "", {}}};
    EXPECT_EQ(write_unsup_toml(bad, {}), "");  // refused by the TOML writer
}

}  // namespace
}  // namespace packwiz
