/*
 * Tests reading and writing of index.toml. Tables of texts are parsed and compared with a whole
 * Index or with the exact error message, so a change in the reader's wording fails here too. The
 * writer is checked against its full text, which is then parsed again to show what survives the
 * round trip and what is dropped.
 */
#include "packwiz/formats/index_file.hpp"

#include <gtest/gtest.h>

namespace packwiz {
namespace {

// Gives "read" on success, so a text that should fail but parses shows up as a plain mismatch of
// messages.
std::string message_of(std::string_view text) {
    auto r = parse_index_toml(text);
    return r ? "read" : r.error().message;
}

// An entry with just its path set, equal to what the reader yields when every other key is
// missing.
IndexFile only(std::string file) { return IndexFile{std::move(file), "", {}, {}, false, false}; }

TEST(IndexFile, ReadsEntriesInFileOrder) {
    struct Case {
        const char* text;
        Index want;
    };
    // The texts run from empty, where sha256 comes from the default, through [[files]] sections
    // and inline tables to entries given as arrays. Unknown keys such as size and [unknown] are
    // skipped, and z.txt stays before a.txt because nothing is sorted.
    const Case cases[] = {
        {"", Index{"sha256", {}}},
        {"hash-format = \"sha512\"\n", Index{"sha512", {}}},
        {"[[files]]\nfile = \"mods/a.jar\"\n", Index{"sha256", {only("mods/a.jar")}}},
        {"hash-format = \"sha1\"\n[[files]]\nfile = \"z.txt\"\nhash = \"AB\"\nhash-format = "
         "\"md5\"\nalias = \"zz\"\n"
         "metafile = true\npreserve = true\nsize = 12\n[[files]]\nfile = \"a.txt\"\n[unknown]\nx = "
         "1\n",
         Index{"sha1", {IndexFile{"z.txt", "AB", "md5", "zz", true, true}, only("a.txt")}}},
        {"files = [{file = \"b\"}, {file = \"a\", metafile = true}]\n",
         Index{"sha256", {only("b"), IndexFile{"a", "", {}, {}, true, false}}}},
        // Array forms: file, hash, hash-format, alias, metafile, preserve; more is ignored.
        {"files = [[\"a\"], [\"b\", \"h\", \"sha1\", \"al\", true, true, \"beyond\", 9]]\n",
         Index{"sha256", {only("a"), IndexFile{"b", "h", "sha1", "al", true, true}}}},
    };
    for (const auto& c : cases) {
        auto got = parse_index_toml(c.text);
        ASSERT_TRUE(got) << c.text << "\n" << got.error().display();
        EXPECT_EQ(*got, c.want) << c.text;
    }
}

TEST(IndexFile, EffectiveHashFormat) {
    // The first entry names its own format, which wins; the second has none and falls back to the
    // index's sha512.
    Index index{"sha512", {IndexFile{"a", "h", "sha1", {}, false, false}, only("b")}};
    EXPECT_EQ(effective_hash_format(index, index.files[0]), "sha1");
    EXPECT_EQ(effective_hash_format(index, index.files[1]), "sha512");
}

TEST(IndexFile, Failures) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Values are not converted: the string "true" is no boolean, and neither is the integer 1. A
    // date counts as a map, so as an entry of files it passes the type check and then fails for
    // want of `file`. An empty array fails on its length, since the required first element is
    // missing.
    const Case cases[] = {
        {"[[files]]\nfile = \"a\"\n[[files]]\nhash = \"x\"\n[[files]]\nfile = \"c\"\n",
         "missing field `file`"},
        {"[[files]]\nfile = \"a\"\nmetafile = \"true\"\n",
         "invalid type: string \"true\", expected a boolean"},
        {"[[files]]\nfile = \"a\"\npreserve = 1\n",
         "invalid type: integer `1`, expected a boolean"},
        {"[[files]]\nfile = 5\n", "invalid type: integer `5`, expected a string"},
        {"[[files]]\nfile = \"a\"\nhash = 1.5\n",
         "invalid type: floating point `1.5`, expected a string"},
        {"[[files]]\nfile = \"a\"\nalias = []\n", "invalid type: sequence, expected a string"},
        {"hash-format = 256\n", "invalid type: integer `256`, expected a string"},
        {"files = \"a\"\n", "invalid type: string \"a\", expected a sequence"},
        {"[files]\nfile = \"a\"\n", "invalid type: map, expected a sequence"},
        {"files = 1979-05-27\n", "invalid type: map, expected a sequence"},
        {"files = [\"a\"]\n", "invalid type: string \"a\", expected struct IndexFile"},
        {"files = [3]\n", "invalid type: integer `3`, expected struct IndexFile"},
        {"files = [true]\n", "invalid type: boolean `true`, expected struct IndexFile"},
        {"files = [1979-05-27T07:32:00Z]\n", "missing field `file`"},
        {"files = [[]]\n", "invalid length 0, expected struct IndexFile with 6 elements"},
        {"files = [[\"a\", 5]]\n", "invalid type: integer `5`, expected a string"},
        {"[[files]]\nfile = \"a\"\n[[files]\n", ""},  // a syntax error
    };
    for (const auto& c : cases) {
        if (*c.message == '\0') {
            auto r = parse_index_toml(c.text);
            ASSERT_FALSE(r);
            EXPECT_TRUE(r.error().display().starts_with("TOML parse error at line 3, column "))
                << r.error().display();
            continue;
        }
        EXPECT_EQ(message_of(c.text), c.message) << c.text;
    }
    // The failing entry's own line is shown.
    auto r = parse_index_toml(
        "[[files]]\nfile = \"a\"\n\n[[files]]\nfile = \"b\"\nmetafile = \"yes\"\n");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().line, 6u);
    EXPECT_EQ(r.error().line_text, "metafile = \"yes\"");
}

TEST(IndexFile, WrittenTextReadsBack) {
    Index index{"sha256",
                {IndexFile{"config/a b.json", "11", {}, {}, false, false},
                 IndexFile{"mods/a.pw.toml", "22", {}, {}, true, false},
                 // Never written: an entry's own hash-format, alias and preserve.
                 IndexFile{"mods/b.jar", "33", "sha1", "bee", false, true}}};
    auto text = write_index_toml(index);
    ASSERT_TRUE(text) << text.error();
    EXPECT_EQ(*text,
              "hash-format = \"sha256\"\n"
              "\n"
              "[[files]]\n"
              "file = \"config/a b.json\"\n"
              "hash = \"11\"\n"
              "\n"
              "[[files]]\n"
              "file = \"mods/a.pw.toml\"\n"
              "hash = \"22\"\n"
              "metafile = true\n"
              "\n"
              "[[files]]\n"
              "file = \"mods/b.jar\"\n"
              "hash = \"33\"\n");
    // The third entry comes back without sha1, bee and preserve, so the expected value is the
    // input with those set to their defaults.
    Index want = index;
    want.files[2] = IndexFile{"mods/b.jar", "33", {}, {}, false, false};
    EXPECT_EQ(parse_index_toml(*text), want);

    // With no entries the text is the hash-format line alone, and it still reads back as a default
    // Index.
    auto empty = write_index_toml(Index{});
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, "hash-format = \"sha256\"\n");
    EXPECT_EQ(parse_index_toml(*empty), Index{});
}

}  // namespace
}  // namespace packwiz
