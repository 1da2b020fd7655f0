/*
 * Pins down how pack.toml text maps to a Pack and back, through parse_pack_toml and
 * write_pack_toml. Accepted texts are compared with hand-built Pack values, rejected ones with the
 * exact error message. The writer is held to its exact output and to the rule that what it writes
 * reads back. The tests share nothing but the message_of helper, so they can run in any order.
 */
#include "packwiz/formats/pack_file.hpp"

#include <gtest/gtest.h>

#include "modplatform/error/pack_error.hpp"

namespace packwiz {
namespace {

// Folds both outcomes into one string for the failure table. A text that parses gives "read", so
// an input that is wrongly accepted shows up as a plain mismatch. The position of the error is
// left out.
std::string message_of(std::string_view text) {
    auto r = parse_pack_toml(text);
    return r ? "read" : r.error().message;
}

TEST(PackFile, ReadsTheFormsOfItsTables) {
    // The smallest accepted pack: a name and an index file. The optional texts come back as empty
    // strings, and the missing versions table as a default-built Versions.
    auto minimal = parse_pack_toml("name = \"P\"\n[index]\nfile = \"index.toml\"\n");
    ASSERT_TRUE(minimal) << minimal.error().display();
    EXPECT_EQ(*minimal, (Pack{"P", "", "", "", PackIndex{"index.toml", "", ""}, Versions{}}));

    struct Case {
        const char* text;
        PackIndex index;
        Versions versions;
    };
    // Tables may be given as headers, dotted keys, inline tables or arrays. An array fills the
    // members by position: ["index.toml", "sha256"] sets file and hash format and leaves the hash
    // empty. Surplus elements are skipped whatever their type, such as the 7 after "beyond", and
    // seven versions keep the first six. A date given for versions yields no known keys, hence an
    // empty Versions. Unknown keys and tables are ignored.
    const Case cases[] = {
        {"name = \"P\"\nversions.minecraft = \"1.21.1\"\n[index]\nfile = \"i.toml\"\n",
         {"i.toml", "", ""},
         Versions{"1.21.1", {}, {}, {}, {}, {}}},
        {"name = \"P\"\nindex = {file = \"i.toml\", hash = \"ab\", extra = "
         "1}\n[versions]\nminecraft = \"1.21.1\"\n"
         "fabric = \"0.16\"\nquilt = \"0.27\"\nother = 5\n",
         {"i.toml", "", "ab"},
         Versions{"1.21.1", {}, {}, "0.16", "0.27", {}}},
        {"name = \"P\"\nindex = [\"index.toml\", \"sha256\"]\n", {"index.toml", "sha256", ""}, {}},
        {"name = \"P\"\nindex = [\"index.toml\", \"sha1\", \"ff\", \"beyond\", 7]\n",
         {"index.toml", "sha1", "ff"},
         {}},
        {"name = \"P\"\nindex.file = \"i.toml\"\nversions = [\"1\", \"2\", \"3\", \"4\", \"5\", "
         "\"6\", \"7\"]\n",
         {"i.toml", "", ""},
         Versions{"1", "2", "3", "4", "5", "6"}},
        {"name = \"P\"\nindex.file = \"i.toml\"\nversions = [\"1\"]\n",
         {"i.toml", "", ""},
         Versions{"1", {}, {}, {}, {}, {}}},
        {"name = \"P\"\nindex.file = \"i.toml\"\nversions = []\n", {"i.toml", "", ""}, {}},
        {"name = \"P\"\nindex.file = \"i.toml\"\nversions = 1979-05-27\n", {"i.toml", "", ""}, {}},
        {"name = \"P\"\nunknown = [1, {a = 2}]\n[index]\nfile = \"i.toml\"\nsize = "
         "3\n[versions]\nunsup = \"1.2\"\n"
         "[elsewhere.deep]\nx = 1\n",
         {"i.toml", "", ""},
         Versions{{}, {}, {}, {}, {}, "1.2"}},
    };
    for (const auto& c : cases) {
        auto got = parse_pack_toml(c.text);
        // Has to be an ASSERT, because the lines below dereference the result. The text is printed
        // since the table rows carry no names.
        ASSERT_TRUE(got) << c.text << "\n" << got.error().display();
        EXPECT_EQ(got->index, c.index) << c.text;
        EXPECT_EQ(got->versions, c.versions) << c.text;
    }

    // Sets each key of the pack and index tables at once, including the hyphenated pack-format and
    // hash-format. The folder in the index path is kept as written.
    auto full = parse_pack_toml(
        "name = \"P\"\nauthor = \"A\"\nversion = \"2\"\npack-format = \"packwiz:1.1.0\"\n"
        "[index]\nfile = \"sub/index.toml\"\nhash-format = \"sha256\"\nhash = \"00ff\"\n");
    ASSERT_TRUE(full);
    EXPECT_EQ(
        *full,
        (Pack{"P", "A", "2", "packwiz:1.1.0", PackIndex{"sub/index.toml", "sha256", "00ff"}, {}}));
}

TEST(PackFile, Failures) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Three rules are easy to miss here. When both name and index are absent, name is the one
    // reported. Keys are case-sensitive, so "Name" counts as unknown and name as missing. A date
    // is treated as a map: it is refused as "map" where a string is expected, but as an index it
    // gets as far as the missing file. An empty array fails for index, which needs a file, though
    // it is accepted for versions.
    const Case cases[] = {
        {"name = 5\n[index]\nfile = \"i\"\n", "invalid type: integer `5`, expected a string"},
        {"name = \"P\"\nversion = 1.2\n[index]\nfile = \"i\"\n",
         "invalid type: floating point `1.2`, expected a string"},
        {"name = \"P\"\nauthor = true\n[index]\nfile = \"i\"\n",
         "invalid type: boolean `true`, expected a string"},
        {"name = \"P\"\npack-format = [\"x\"]\n[index]\nfile = \"i\"\n",
         "invalid type: sequence, expected a string"},
        {"name = \"P\"\nauthor = {a = 1}\n[index]\nfile = \"i\"\n",
         "invalid type: map, expected a string"},
        {"name = 1979-05-27T00:00:00Z\n[index]\nfile = \"i\"\n",
         "invalid type: map, expected a string"},
        {"name = \"P\"\n", "missing field `index`"},
        {"author = \"A\"\n", "missing field `name`"},
        {"Name = \"P\"\n[index]\nfile = \"i\"\n", "missing field `name`"},
        {"name = \"P\"\n[index]\nhash = \"ab\"\n", "missing field `file`"},
        {"name = \"P\"\n[index]\nfile = \"i\"\nhash = 12\n",
         "invalid type: integer `12`, expected a string"},
        {"name = \"P\"\nindex = \"index.toml\"\n",
         "invalid type: string \"index.toml\", expected struct PackIndex"},
        {"name = \"P\"\nindex = 3\n", "invalid type: integer `3`, expected struct PackIndex"},
        {"name = \"P\"\nindex = false\n",
         "invalid type: boolean `false`, expected struct PackIndex"},
        {"name = \"P\"\nindex = []\n",
         "invalid length 0, expected struct PackIndex with 3 elements"},
        {"name = \"P\"\nindex = 1979-05-27\n", "missing field `file`"},
        {"name = \"P\"\nversions = \"1.21\"\n[index]\nfile = \"i\"\n",
         "invalid type: string \"1.21\", expected struct Versions"},
        {"name = \"P\"\nversions = 1\n[index]\nfile = \"i\"\n",
         "invalid type: integer `1`, expected struct Versions"},
        {"name = \"P\"\nversions.minecraft = 1\n[index]\nfile = \"i\"\n",
         "invalid type: integer `1`, expected a string"},
        {"name = \"P\"\nversions = [\"1\", 2]\n[index]\nfile = \"i\"\n",
         "invalid type: integer `2`, expected a string"},
    };
    for (const auto& c : cases) EXPECT_EQ(message_of(c.text), c.message) << c.text;
}

TEST(PackFile, ShownAsAParseFailureOfPackToml) {
    auto bad = parse_pack_toml("name = \"P\"\n[index]\nfile = 7\n");
    ASSERT_FALSE(bad);
    // display() supplies the multi-line detail, and PackwizError::parse puts the file name in
    // front. Changing the layout of either one breaks this text.
    EXPECT_EQ(modplatform::PackwizError::parse("pack.toml", bad.error().display()).message(),
              "failed to parse pack.toml: TOML parse error at line 3, column 8\n"
              "  |\n"
              "3 | file = 7\n"
              "  |        ^\n"
              "invalid type: integer `7`, expected a string");

    // A repeated key is refused while reading the TOML itself. Only the start of the message is
    // compared, which leaves the column and the wording after it open.
    auto syntax = parse_pack_toml("name = \"P\"\nname = \"Q\"\n");
    ASSERT_FALSE(syntax);
    EXPECT_TRUE(modplatform::PackwizError::parse("pack.toml", syntax.error().display())
                    .message()
                    .starts_with("failed to parse pack.toml: TOML parse error at line 2, column "));
}

TEST(PackFile, WrittenTextReadsBack) {
    // The quotes in the name exercise escaping. The versions mix absent entries with a fabric that
    // is present but empty, because the writer must keep the two apart: absent ones get no line,
    // the empty one gets fabric = "".
    Pack pack{"My \"Pack\"",
              "",
              "1.0",
              std::string(kPackFormat),
              PackIndex{"index.toml", "sha256", "abc123"},
              Versions{"1.21.1", {}, {}, "", {}, "1.2.5"}};
    auto text = write_pack_toml(pack);
    ASSERT_TRUE(text) << text.error();
    // Compared as a whole, so the order of keys and tables and the blank lines between them are
    // fixed too.
    EXPECT_EQ(*text,
              "name = \"My \\\"Pack\\\"\"\n"
              "author = \"\"\n"
              "version = \"1.0\"\n"
              "pack-format = \"packwiz:1.1.0\"\n"
              "\n"
              "[index]\n"
              "file = \"index.toml\"\n"
              "hash-format = \"sha256\"\n"
              "hash = \"abc123\"\n"
              "\n"
              "[versions]\n"
              "minecraft = \"1.21.1\"\n"
              "fabric = \"\"\n"
              "unsup = \"1.2.5\"\n");
    // Comparing the expected directly with a Pack is false when it holds an error, so a failed
    // parse fails here without a separate check.
    EXPECT_EQ(parse_pack_toml(*text), pack);

    Pack every = pack;
    // Six different values, so that two versions swapped between writer and reader would be
    // noticed.
    every.versions = Versions{"1.20.1", "47.1", "47.2", "0.15", "0.20", "1.0"};
    auto all = write_pack_toml(every);
    ASSERT_TRUE(all);
    EXPECT_EQ(parse_pack_toml(*all), every);

    // minecraft is always written: an absent one reads back as the empty text.
    Pack none = pack;
    none.versions = {};
    auto bare = write_pack_toml(none);
    ASSERT_TRUE(bare);
    EXPECT_EQ(parse_pack_toml(*bare)->versions, (Versions{"", {}, {}, {}, {}, {}}));

    Pack refused = pack;
    // The byte 0xff never occurs in UTF-8, which TOML text must be. The writer reports an error
    // for it instead of producing text.
    refused.name = "\xff";
    EXPECT_FALSE(write_pack_toml(refused));
}

}  // namespace
}  // namespace packwiz
