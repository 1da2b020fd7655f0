/*
 * Follows an optional mod from its metafile to the decision to install it. optional_mod_row
 * condenses a metafile into a row, build_flavor_groups turns the rows and a parsed unsup.toml into
 * groups and assignments, and flavor_selected or optional_selected gives the yes or no. Most tests
 * are tables whose whole results are compared, with the case name printed on failure. The
 * unsup.toml input is written as text and read by parse_unsup_toml, so a change in that parser can
 * fail these tests too.
 */
#include "packwiz/installer/flavors.hpp"

#include <gtest/gtest.h>

#include "json/codec.hpp"
#include "packwiz/formats/metafile.hpp"
#include "packwiz/formats/unsup_file.hpp"

namespace packwiz {

// Failures show groups in their JSON form.
void PrintTo(const FlavorGroup& group, std::ostream* os) {
    *os << json::to_text(group, json::Layout::Compact);
}
// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of the
// type; inside the unnamed namespace below it would not be found.
void PrintTo(const OptionalModRow& row, std::ostream* os) {
    *os << json::to_text(row, json::Layout::Compact);
}

namespace {

using Ids = std::vector<std::string>;

// The defaults describe a plain mod for both sides that is not optional. The name is fixed, which
// is why generated groups are expected to be called "Name".
OptionalModRow row(std::string id, std::string side = "both", bool optional = false,
                   bool default_on = false, std::optional<std::string> description = {}) {
    return {.id = std::move(id),
            .name = "Name",
            .side = std::move(side),
            .description = std::move(description),
            .optional = optional,
            .default_on = default_on};
}

// The order differs from row: default_on comes before side here, so opt(id, true, "server") is a
// server mod that is on by default.
OptionalModRow opt(std::string id, bool default_on = false, std::string side = "both") {
    return row(std::move(id), std::move(side), true, default_on);
}

// The description comes last here but before default_on in FlavorChoice, so that most cases can
// leave it out.
FlavorChoice choice(std::string id, std::string name, bool default_on = false,
                    std::optional<std::string> description = {}) {
    return {std::move(id), std::move(name), std::move(description), default_on};
}

// The group an unplaced optional metafile gets.
FlavorGroup on_off(const std::string& stem, bool default_on, std::string side = "both") {
    // Exactly one of the two choices is the default: on_off("x", true) marks x_on, on_off("x",
    // false) marks x_off.
    return {stem,
            "Name",
            std::nullopt,
            std::move(side),
            {choice(stem + "_on", "On", default_on), choice(stem + "_off", "Off", !default_on)}};
}

UnsupToml unsup(std::string_view text) {
    // A text that does not parse fails the test without ending it; the empty UnsupToml keeps the
    // remaining cases running. The empty text used by many cases must therefore parse as a file
    // with no entries.
    auto read = parse_unsup_toml(text);
    EXPECT_TRUE(read) << (read ? "" : read.error().display());
    return read ? *read : UnsupToml{};
}

// Only the exact words "client" and "server" survive as a side; other spellings become "both". A
// description is either kept with its spaces and line breaks or dropped when blank, never trimmed.
TEST(OptionalModRow, CondensesTheMetafile) {
    struct Case {
        const char* name;
        std::string side;
        std::optional<ModOption> option;
        OptionalModRow want;
    };
    // The blank description includes U+3000, the ideographic space, so a test for ASCII blanks
    // alone would fail that case.
    const std::vector<Case> cases = {
        {"no option",
         "both",
         std::nullopt,
         {"mods/a.pw.toml", "A", "both", std::nullopt, false, false}},
        {"client kept",
         "client",
         std::nullopt,
         {"mods/a.pw.toml", "A", "client", std::nullopt, false, false}},
        {"server kept",
         "server",
         std::nullopt,
         {"mods/a.pw.toml", "A", "server", std::nullopt, false, false}},
        {"capital side is both",
         "Client",
         std::nullopt,
         {"mods/a.pw.toml", "A", "both", std::nullopt, false, false}},
        {"padded side is both",
         " client",
         std::nullopt,
         {"mods/a.pw.toml", "A", "both", std::nullopt, false, false}},
        {"empty side is both",
         "",
         std::nullopt,
         {"mods/a.pw.toml", "A", "both", std::nullopt, false, false}},
        {"option flags",
         "both",
         ModOption{true, true, std::nullopt},
         {"mods/a.pw.toml", "A", "both", std::nullopt, true, true}},
        {"description kept as written",
         "both",
         ModOption{true, false, " Fast \n"},
         {"mods/a.pw.toml", "A", "both", " Fast \n", true, false}},
        {"blank description dropped",
         "both",
         ModOption{true, false, " \t\u3000"},
         {"mods/a.pw.toml", "A", "both", std::nullopt, true, false}},
        {"empty description dropped",
         "both",
         ModOption{false, true, ""},
         {"mods/a.pw.toml", "A", "both", std::nullopt, false, true}},
    };
    for (const Case& c : cases) {
        // A new MetaFile for each case keeps an option from one case out of the next. Its filename
        // differs from the path passed below, which shows that the row's id is that path.
        MetaFile meta;
        meta.name = "A";
        meta.filename = "a.jar";
        meta.side = c.side;
        meta.option = c.option;
        EXPECT_EQ(optional_mod_row("mods/a.pw.toml", meta), c.want) << c.name;
    }
}

// A metafile counts as placed once its unsup.toml entry has a flavors list, even an empty one.
// Only an optional metafile that is unplaced and not server-only gets an on/off group of its own.
TEST(BuildFlavorGroups, TheCasesOfTheModel) {
    struct Case {
        const char* name;
        std::string_view unsup_text;
        std::vector<OptionalModRow> rows;
        std::vector<FlavorGroup> groups;
        // Keyed by the row's id. The list holds the flavors that bring the metafile in;
        // flavor_selected reads an empty list as installed whatever is chosen.
        std::map<std::string, Ids> assignments;
    };
    // For "mods/sodium.pw.toml" the folder and the ".pw.toml" suffix fall away, leaving the stem
    // "sodium". The group then offers sodium_on and sodium_off, but the metafile is assigned
    // sodium_on alone, so choosing off leaves it out. "config/notes.txt" lacks the suffix and
    // keeps its whole file name as stem. When two folders hold the same file name, the first row
    // sets the shared group's default: true then false gives on_off("x", true). Where both keys
    // name a metafile, 'a' from the path key goes before 'b' and 'c'.
    const std::vector<Case> cases = {
        {"plain metafile: no group, always installed",
         "",
         {row("mods/a.pw.toml")},
         {},
         {{"mods/a.pw.toml", {}}}},
        {"plain metafile named by unsup.toml",
         "[metafile.a]\nflavors = 'x'\n",
         {row("mods/a.pw.toml")},
         {},
         {{"mods/a.pw.toml", {"x"}}}},
        {"unplaced optional gets on and off",
         "",
         {opt("mods/sodium.pw.toml", true)},
         {on_off("sodium", true)},
         {{"mods/sodium.pw.toml", {"sodium_on"}}}},
        {"unplaced optional off by default keeps its side and description",
         "",
         {row("mods/sodium.pw.toml", "client", true, false, " quick ")},
         {{"sodium",
           "Name",
           " quick ",
           "client",
           {choice("sodium_on", "On", false), choice("sodium_off", "Off", true)}}},
         {{"mods/sodium.pw.toml", {"sodium_on"}}}},
        {"placed by file-name key",
         "[metafile.sodium]\nflavors = 'performance'\n",
         {opt("mods/sodium.pw.toml", true)},
         {},
         {{"mods/sodium.pw.toml", {"performance"}}}},
        {"placed by path key",
         "[metafile.'/mods/sodium.pw.toml']\nflavors = ['performance']\n",
         {opt("mods/sodium.pw.toml", true)},
         {},
         {{"mods/sodium.pw.toml", {"performance"}}}},
        {"both keys: the path key's list first",
         "[metafile.sodium]\nflavors = ['b', 'c']\n[metafile.'/mods/sodium.pw.toml']\nflavors = "
         "'a'\n",
         {opt("mods/sodium.pw.toml")},
         {},
         {{"mods/sodium.pw.toml", {"a", "b", "c"}}}},
        {"an entry without flavors places nothing",
         "[metafile.sodium]\n",
         {opt("mods/sodium.pw.toml")},
         {on_off("sodium", false)},
         {{"mods/sodium.pw.toml", {"sodium_on"}}}},
        {"an entry with an empty list places the metafile",
         "[metafile.sodium]\nflavors = []\n",
         {opt("mods/sodium.pw.toml")},
         {},
         {{"mods/sodium.pw.toml", {}}}},
        {"a path key without its slash matches nothing",
         "[metafile.'mods/sodium.pw.toml']\nflavors = 'x'\n",
         {opt("mods/sodium.pw.toml")},
         {on_off("sodium", false)},
         {{"mods/sodium.pw.toml", {"sodium_on"}}}},
        {"same file name in two folders shares one group",
         "",
         {opt("mods/x.pw.toml", true), opt("resourcepacks/x.pw.toml", false)},
         {on_off("x", true)},
         {{"mods/x.pw.toml", {"x_on"}}, {"resourcepacks/x.pw.toml", {"x_on"}}}},
        {"optional server-only: no group, empty assignment",
         "",
         {opt("mods/srv.pw.toml", true, "server")},
         {},
         {{"mods/srv.pw.toml", {}}}},
        {"stem without a folder or without the suffix",
         "",
         {opt("top.pw.toml"), opt("config/notes.txt")},
         {on_off("top", false), on_off("notes.txt", false)},
         {{"top.pw.toml", {"top_on"}}, {"config/notes.txt", {"notes.txt_on"}}}},
        {"a declared group of the same id does not place the metafile",
         "[flavor_groups.sodium]\nchoices = ['fast']\n",
         {opt("mods/sodium.pw.toml")},
         {{"sodium", "sodium", std::nullopt, "both", {choice("fast", "fast")}},
          on_off("sodium", false)},
         {{"mods/sodium.pw.toml", {"sodium_on"}}}},
    };
    for (const Case& c : cases) {
        // The order of the rows is part of the input, since it settles which of two rows with the
        // same stem shapes the group.
        const FlavorGroups got = build_flavor_groups(unsup(c.unsup_text), c.rows);
        EXPECT_EQ(got.groups, c.groups) << c.name;
        EXPECT_EQ(got.assignments, c.assignments) << c.name;
    }
}

// The file lists zeta, alpha, server_only, capital, padded. Expected are alpha, capital, padded,
// zeta: sorted by key, with the server group gone.
TEST(BuildFlavorGroups, DeclaredGroupsAreNormalisedAndSortedByKey) {
    // The choices come in three forms: tables with an id, plain strings, and arrays read as id,
    // name, description. The spaces inside the quotes matter, as they tell a padded text from a
    // blank one.
    const UnsupToml file = unsup(R"(
[flavor_groups.zeta]
name = "Zeta"
description = "  shaders  "
side = "client"
choices = [{ id = "z1", name = "Z one", description = " first " }, { id = "z2", description = "   " }]

[flavor_groups.alpha]
choices = ["a1", "a2"]
description = " "

[flavor_groups.server_only]
side = "server"
choices = ["s"]

[flavor_groups.capital]
side = "Client"

[flavor_groups.padded]
side = "client "
choices = [["p1", "P one", "about p1"], ["p2"]]
)");
    // This unplaced row adds a generated group. "late" would sort before "padded", yet it is
    // expected at the end, so generated groups follow the declared ones and are not sorted in
    // among them.
    const FlavorGroups got = build_flavor_groups(file, {opt("mods/late.pw.toml")});
    // A missing name falls back to the id, for groups and choices alike. Blank descriptions become
    // absent while "  shaders  " keeps its spaces, and both "Client" and "client " turn into
    // "both". A group without choices is still kept.
    const std::vector<FlavorGroup> want = {
        {"alpha", "alpha", std::nullopt, "both", {choice("a1", "a1"), choice("a2", "a2")}},
        {"capital", "capital", std::nullopt, "both", {}},
        {"padded",
         "padded",
         std::nullopt,
         "both",
         {choice("p1", "P one", false, "about p1"), choice("p2", "p2")}},
        {"zeta",
         "Zeta",
         "  shaders  ",
         "client",
         {choice("z1", "Z one", false, " first "), choice("z2", "z2")}},
        on_off("late", false),
    };
    EXPECT_EQ(got.groups, want);
}

// The inspection commands answer with this form; the keys are the front end's.
TEST(BuildFlavorGroups, JsonFormKeepsFieldOrder) {
    const FlavorGroup group{"g", "G", std::nullopt, "client", {choice("a", "A", true, "d")}};
    // The text itself is compared because parsed JSON would hide a change of key order. A missing
    // description must appear as null, not be left out, and default_on is written as "default".
    EXPECT_EQ(json::to_text(group, json::Layout::Compact),
              R"({"id":"g","name":"G","description":null,"side":"client",)"
              R"("choices":[{"id":"a","name":"A","description":"d","default":true}]})");
    // The row shares these conventions but puts side before description, the reverse of the group.
    EXPECT_EQ(json::to_text(row("m/a.pw.toml", "server", true, true), json::Layout::Compact),
              R"({"id":"m/a.pw.toml","name":"Name","side":"server","description":null,)"
              R"("optional":true,"default":true})");
}

TEST(FlavorSelection, UnsupAssignments) {
    struct Case {
        Ids assignment;
        std::set<std::string> chosen;
        bool all_flavors;
        bool want;
    };
    // One match is enough: {a, b} with b chosen is installed, while {a} with only b chosen is not.
    // An empty assignment needs no choice at all, and all_flavors lets {a} through with nothing
    // chosen.
    const std::vector<Case> cases = {
        {{}, {}, false, true},        {{"a"}, {}, false, false}, {{"a", "b"}, {"b"}, false, true},
        {{"a"}, {"b"}, false, false}, {{"a"}, {}, true, true},
    };
    for (const Case& c : cases) {
        // These cases have no name, so the assignment and the chosen set are printed to tell which
        // one failed.
        EXPECT_EQ(flavor_selected(c.assignment, c.chosen, c.all_flavors), c.want)
            << testing::PrintToString(c.assignment) << " " << testing::PrintToString(c.chosen);
    }
}

TEST(FlavorSelection, OptionalSetWithoutUnsup) {
    using Set = std::optional<std::set<std::string>>;
    struct Case {
        const char* name;
        OptionalModRow row;
        // An absent set and an empty set differ: absent leaves the decision to the mod's default,
        // empty means that no optional mod was picked.
        Set optional_mods;
        bool want;
    };
    // A mod that is not optional ignores the set. For an optional one a given set overrides the
    // default both ways: default on with an empty set is left out, default off but named is
    // installed. Names are full paths, so "a" does not match "mods/a.pw.toml".
    const std::vector<Case> cases = {
        {"not optional, empty set", row("mods/a.pw.toml"), Set{std::set<std::string>{}}, true},
        {"default on, no set", opt("mods/a.pw.toml", true), std::nullopt, true},
        {"default off, no set", opt("mods/a.pw.toml", false), std::nullopt, false},
        {"default on, empty set", opt("mods/a.pw.toml", true), Set{std::set<std::string>{}}, false},
        {"named by path", opt("mods/a.pw.toml"), Set{{"mods/a.pw.toml"}}, true},
        {"set names another", opt("mods/a.pw.toml", true), Set{{"a"}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(optional_selected(c.row, c.optional_mods), c.want) << c.name;
}

}  // namespace
}  // namespace packwiz
