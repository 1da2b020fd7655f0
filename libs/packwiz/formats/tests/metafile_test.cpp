/*
 * Tests reading and writing of metafiles. Reading is checked on tables, inline tables, dotted
 * keys, arrays and dates, and each failure on its exact message. Writing is compared with the full
 * text and then read back, so the key order, the omitted keys and the round trip are all pinned.
 * with_head supplies the required name and filename, which lets most cases show only the part they
 * are about.
 */
#include "packwiz/formats/metafile.hpp"

#include <gtest/gtest.h>

namespace packwiz {
namespace {

// Success gives "read", which matches none of the expected messages, so a text that wrongly parses
// fails its case.
std::string message_of(std::string_view text) {
    auto r = parse_metafile(text);
    return r ? "read" : r.error().message;
}

constexpr const char* kHead = "name = \"N\"\nfilename = \"n.jar\"\n";

// The head has root keys only, so rest may go on with further root keys or open a table. Once a
// table is open, later plain keys belong to that table.
std::string with_head(std::string_view rest) { return kHead + std::string(rest); }

TEST(Metafile, ReadsTheFormsOfItsTables) {
    auto minimal = parse_metafile(with_head("[download]\nurl = \"https://h/n.jar\"\n"));
    ASSERT_TRUE(minimal) << minimal.error().display();
    // Side falls back to "both", the digest fields to empty strings, and the missing tables stay
    // absent rather than becoming empty ones.
    EXPECT_EQ(*minimal,
              (MetaFile{"N", "n.jar", "both", Download{"https://h/n.jar", "", "", {}}, {}, {}}));

    // Leaves out name, filename and side, which the loop does not compare.
    struct Case {
        std::string text;
        Download download;
        std::optional<Update> update;
        std::optional<ModOption> option;
    };
    // Arrays fill fields by position: in [["m"], [1, 2, 3]] the first element is modrinth with an
    // empty version, the second is curseforge with project 1 and file 2, and the 3 is ignored. An
    // empty array, or a date, gives a present record full of defaults, which differs from the
    // absent one of the first cases. Integers may be negative or hexadecimal: 0x10 reads as 16.
    const Case cases[] = {
        {with_head("[download]\n"), {}, {}, {}},
        {with_head("download = 1979-05-27\n"), {}, {}, {}},
        {with_head("[download]\nhash-format = \"sha1\"\nhash = \"AB\"\nmode = "
                   "\"metadata:curseforge\"\nsize = 5\n"
                   "[update.curseforge]\nproject-id = -5\nfile-id = 0x10\n[unknown]\nx = 1\n"),
         Download{{}, "sha1", "AB", "metadata:curseforge"},
         Update{{}, CurseforgeUpdate{-5, 16}},
         {}},
        {with_head("download = {url = \"u\"}\nupdate.modrinth = {mod-id = \"m\", version = \"v\"}\n"
                   "update.curseforge.file-id = 7\noption.optional = true\n"),
         Download{"u", "", "", {}}, Update{ModrinthUpdate{"m", "v"}, CurseforgeUpdate{0, 7}},
         ModOption{true, false, {}}},
        {with_head("download = [\"u\", \"sha512\", \"ff\", \"mode\", \"beyond\"]\n"
                   "update = [[\"m\"], [1, 2, 3]]\noption = [true, true, \"d\", 4]\n"),
         Download{"u", "sha512", "ff", "mode"},
         Update{ModrinthUpdate{"m", ""}, CurseforgeUpdate{1, 2}}, ModOption{true, true, "d"}},
        {with_head("download = []\nupdate = []\noption = []\n"), {}, Update{}, ModOption{}},
        {with_head("download = {}\nupdate = 1979-05-27T00:00:00Z\noption = 07:00:00\n"),
         {},
         Update{},
         ModOption{}},
        {with_head("[download]\n[option]\noptional = false\ndefault = true\ndescription = \" \"\n"),
         {},
         {},
         ModOption{false, true, " "}},
    };
    for (const auto& c : cases) {
        auto got = parse_metafile(c.text);
        ASSERT_TRUE(got) << c.text << "\n" << got.error().display();
        EXPECT_EQ(got->download, c.download) << c.text;
        EXPECT_EQ(got->update, c.update) << c.text;
        EXPECT_EQ(got->option, c.option) << c.text;
    }

    // The side stands before the head to remain a root key; after [download] it would belong to
    // that table. The capital C shows that the text is kept as written.
    auto sided = parse_metafile("side = \"Client\"\n" + with_head("[download]\n"));
    ASSERT_TRUE(sided);
    EXPECT_EQ(sided->side, "Client");
}

TEST(Metafile, Failures) {
    struct Case {
        std::string text;
        const char* message;
    };
    // Required fields are name, filename, download and, inside modrinth, mod-id. When several are
    // missing, the first in the record's order is named: the first case lacks name and filename
    // and reports `name`. A wrong type is reported ahead of a missing field, as the last case
    // shows, where both names are absent too. Elsewhere an empty array means defaults, but for
    // ModrinthUpdate it fails because mod-id needs an element.
    const Case cases[] = {
        {"side = \"both\"\n[download]\n", "missing field `name`"},
        {"name = \"N\"\n[download]\n", "missing field `filename`"},
        {with_head("[update.curseforge]\nfile-id = 5\n"), "missing field `download`"},
        {with_head("[download]\n[update.modrinth]\nversion = \"v\"\n"), "missing field `mod-id`"},
        {with_head("update.modrinth = 1979-05-27\n[download]\n"), "missing field `mod-id`"},
        {with_head("update.modrinth = []\n[download]\n"),
         "invalid length 0, expected struct ModrinthUpdate with 2 elements"},
        {with_head("[download]\n[update.curseforge]\nfile-id = \"5\"\n"),
         "invalid type: string \"5\", expected i64"},
        {with_head("[download]\n[update.curseforge]\nproject-id = 5.0\n"),
         "invalid type: floating point `5.0`, expected i64"},
        {with_head("[download]\n[option]\noptional = \"yes\"\n"),
         "invalid type: string \"yes\", expected a boolean"},
        {with_head("[download]\n[option]\ndefault = 1\n"),
         "invalid type: integer `1`, expected a boolean"},
        {with_head("[download]\n[option]\ndescription = false\n"),
         "invalid type: boolean `false`, expected a string"},
        {"name = 5\nfilename = \"f\"\n[download]\n",
         "invalid type: integer `5`, expected a string"},
        {with_head("side = [\"client\"]\n[download]\n"),
         "invalid type: sequence, expected a string"},
        {with_head("[download]\nurl = {a = 1}\n"), "invalid type: map, expected a string"},
        {with_head("download = \"https://h\"\n"),
         "invalid type: string \"https://h\", expected struct Download"},
        {with_head("update = 1\n[download]\n"),
         "invalid type: integer `1`, expected struct Update"},
        {with_head("update.modrinth = true\n[download]\n"),
         "invalid type: boolean `true`, expected struct ModrinthUpdate"},
        {with_head("update.curseforge = \"x\"\n[download]\n"),
         "invalid type: string \"x\", expected struct CurseforgeUpdate"},
        {with_head("option = 5\n[download]\n"),
         "invalid type: integer `5`, expected struct ModOption"},
        {with_head("update = [[]]\n[download]\n"),
         "invalid length 0, expected struct ModrinthUpdate with 2 elements"},
        // The first wrong value in the text decides, not the order of the record's fields.
        {with_head("[option]\noptional = 1\n[download]\nhash = 2\n"),
         "invalid type: integer `1`, expected a boolean"},
        {with_head("[update.curseforge]\nfile-id = \"x\"\n[download]\nhash = 2\n"),
         "invalid type: string \"x\", expected i64"},
        {"filename = 1\nname = 2\n[download]\n", "invalid type: integer `1`, expected a string"},
        {"[download]\nhash = 2\n", "invalid type: integer `2`, expected a string"},
    };
    for (const auto& c : cases) EXPECT_EQ(message_of(c.text), c.message) << c.text;
}

// Built anew on each call, so a test can change its copy without touching the expected value of
// another.
MetaFile modrinth_file() {
    return MetaFile{"Sodium",
                    "sodium-0.5.8.jar",
                    "client",
                    Download{"https://cdn.example/sodium.jar", "sha512", "ab12", {}},
                    Update{ModrinthUpdate{"AANobbMI", "v8"}, {}},
                    {}};
}

TEST(Metafile, WrittenTextReadsBack) {
    // This file has no mode and no option, so neither may appear, and [update.modrinth] must come
    // without an [update] header above it.
    auto text = write_metafile_toml(modrinth_file());
    ASSERT_TRUE(text) << text.error();
    EXPECT_EQ(*text,
              "name = \"Sodium\"\n"
              "filename = \"sodium-0.5.8.jar\"\n"
              "side = \"client\"\n"
              "\n"
              "[download]\n"
              "url = \"https://cdn.example/sodium.jar\"\n"
              "hash-format = \"sha512\"\n"
              "hash = \"ab12\"\n"
              "\n"
              "[update.modrinth]\n"
              "mod-id = \"AANobbMI\"\n"
              "version = \"v8\"\n");
    EXPECT_EQ(parse_metafile(*text), modrinth_file());

    // The counterpart of the Modrinth file: no url, but a mode, numeric ids and every option field
    // set. The ids must be written as bare integers, since quoted ones would be refused on
    // reading.
    MetaFile curseforge{"JEI",
                        "jei.jar",
                        "both",
                        Download{{}, "sha1", "cd34", "metadata:curseforge"},
                        Update{{}, CurseforgeUpdate{238222, 5101366}},
                        ModOption{true, true, "Recipes"}};
    auto cf = write_metafile_toml(curseforge);
    ASSERT_TRUE(cf) << cf.error();
    EXPECT_EQ(*cf,
              "name = \"JEI\"\n"
              "filename = \"jei.jar\"\n"
              "side = \"both\"\n"
              "\n"
              "[download]\n"
              "hash-format = \"sha1\"\n"
              "hash = \"cd34\"\n"
              "mode = \"metadata:curseforge\"\n"
              "\n"
              "[update.curseforge]\n"
              "project-id = 238222\n"
              "file-id = 5101366\n"
              "\n"
              "[option]\n"
              "optional = true\n"
              "default = true\n"
              "description = \"Recipes\"\n");
    EXPECT_EQ(parse_metafile(*cf), curseforge);

    // An optional file without default or description: only `optional` is written.
    MetaFile plain = modrinth_file();
    // The description is present but empty, which the writer treats like an absent one.
    plain.option = ModOption{true, false, ""};
    auto opt = write_metafile_toml(plain);
    ASSERT_TRUE(opt);
    EXPECT_TRUE(opt->ends_with("\n[option]\noptional = true\n")) << *opt;
    // Since the empty description was never written, it reads back as absent, so the expected
    // value must drop it before the comparison.
    plain.option->description.reset();
    EXPECT_EQ(parse_metafile(*opt), plain);

    MetaFile both = curseforge;
    // The empty version makes sure that a Modrinth entry without one also survives the round trip.
    both.update->modrinth = ModrinthUpdate{"m", ""};
    auto two = write_metafile_toml(both);
    ASSERT_TRUE(two);
    // With both platforms set, modrinth has to come first in the text; the comparison after it
    // confirms that both sections keep their values.
    EXPECT_LT(two->find("[update.modrinth]"), two->find("[update.curseforge]"));
    EXPECT_EQ(parse_metafile(*two), both);
}

}  // namespace
}  // namespace packwiz
