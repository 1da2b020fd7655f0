// The content identities an import records: packwiz metafiles, the Modrinth App's cache
// tables, and the user_content.json written from them.
#include "vexora-core/import/content_identities.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "sqlite_fixture.hpp"
#include "test_kit/files.hpp"

namespace vexora {

// Lets GoogleTest print an item's fields when a comparison fails. It is found by
// argument-dependent lookup, so it has to stay in the namespace of the item and not move into the
// unnamed one below.
void PrintTo(const ImportedContentItem& item, std::ostream* out) {
    auto opt = [](const auto& v) {
        std::ostringstream s;
        if (v)
            s << *v;
        else
            s << "null";
        return s.str();
    };
    *out << "{" << item.name << " | " << item.filename << " | " << item.path << " | "
         << item.category << " | " << item.source << " | " << opt(item.curseforge_id) << " | "
         << opt(item.curseforge_file) << " | " << opt(item.modrinth_id) << " | "
         << opt(item.modrinth_version) << "}";
}

namespace {

namespace fs = std::filesystem;
using import_testing::run_sql;
using test_kit::write_file;

// Puts items in path order, so that the comparisons do not depend on the order in which folder
// entries or rows are read.
std::vector<ImportedContentItem> by_path(std::vector<ImportedContentItem> items) {
    std::sort(items.begin(), items.end(),
              [](const auto& a, const auto& b) { return a.path < b.path; });
    return items;
}

// The expected fields are name, filename, CurseForge project and file ids, then Modrinth id and
// version. Ids may be quoted and signed, but +-1, a word, two numbers or an overflowing value give
// none. A later bad value also cancels an earlier good one: 5 followed by 6x leaves nothing.
// Section names must match exactly, so inner blanks or capitals hide their keys. A line splits at
// its first equals sign, which keeps "a = b.jar" whole.
TEST(ParseIndexMetafile, Table) {
    struct Case {
        const char* text;
        IndexMetafile expected;
    } cases[] = {
        {"name = \"Sodium\"\nfilename = 'sodium.jar'\n[update.curseforge]\nproject-id = "
         "394468\nfile-id = 5\n",
         {"Sodium", "sodium.jar", 394468, 5, {}, {}}},
        {"[[update.curseforge]]\r\nproject-id = \"394468\"\r\nfile-id = '-7'\r\n",
         {{}, {}, 394468, -7, {}, {}}},
        {"[update.curseforge]\nproject-id = +12\nfile-id = +-1\n", {{}, {}, 12, {}, {}, {}}},
        {"[update.curseforge]\nproject-id = word\nfile-id = 99999999999999999999\n", {}},
        {"[update.curseforge]\nproject-id = 5\nproject-id = 6x\n", {}},  // the last one counts
        {"[update.curseforge]\nproject-id = 1 2\n", {}},
        {"[download]\nfilename = inner.jar\nname = x\n", {}},
        {"[update.modrinth]\nmod-id = \"AANobbMI\"\nversion = \"\"\n",
         {{}, {}, {}, {}, "AANobbMI", ""}},
        {"[ update.modrinth ]\nmod-id = x\n[Update.Modrinth]\nversion = y\n", {}},
        {"name\nfilename = a = b.jar\n  name =  \"' q '\" \n", {"q", "a = b.jar", {}, {}, {}, {}}},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_index_metafile(c.text), c.expected) << c.text;
}

TEST(PackwizIndex, ItemsOfTheMetafiles) {
    test_kit::TempDir game;
    const fs::path index = game.path() / "mods" / ".index";
    // The .index folder does not exist yet, which gives an empty list.
    EXPECT_TRUE(read_packwiz_index_identities(game.path()).empty());
    // With ids of both providers the source is curseforge, and the Modrinth ids are kept beside
    // it.
    write_file(index / "both.pw.toml",
               "name = \"Both\"\nfilename = \"both.jar\"\n[update.curseforge]\nproject-id = "
               "\"42\"\nfile-id = 7\n"
               "[update.modrinth]\nmod-id = \"MR\"\nversion = \"v1\"\n");
    // Without a name the item takes its file name.
    write_file(index / "mr.toml", "filename = \"mr.jar\"\n[update.modrinth]\nmod-id = \"M2\"\n");
    // An empty value is not a missing one: the name stays empty instead of falling back to e.jar,
    // and the empty mod-id still makes this a modrinth item.
    write_file(index / "empty-name.toml",
               "name = \"\"\nfilename = \"e.jar\"\n[update.modrinth]\nmod-id = \"\"\n");
    // The project id is not a number, so no provider is left and the file gives no item.
    write_file(index / "word.toml",
               "filename = \"w.jar\"\n[update.curseforge]\nproject-id = abc\n");
    // A filename inside [download] does not count as the top-level one, so there is no file to
    // record.
    write_file(index / "inner.toml",
               "[download]\nfilename = \"i.jar\"\n[update.modrinth]\nmod-id = \"I\"\n");
    // A filename that would lead out of the mods folder is dropped.
    write_file(index / "unsafe.toml",
               "filename = \"../../evil.jar\"\n[update.modrinth]\nmod-id = \"E\"\n");
    // The extension is matched with its case, so .TOML is passed over, as are other extensions and
    // a file named just ".toml".
    write_file(index / "UPPER.TOML", "filename = \"u.jar\"\n[update.modrinth]\nmod-id = \"U\"\n");
    write_file(index / "j.json", "filename = \"j.jar\"\n[update.modrinth]\nmod-id = \"J\"\n");
    write_file(index / ".toml", "filename = \"h.jar\"\n[update.modrinth]\nmod-id = \"H\"\n");
    // The byte 0xFF cannot occur in UTF-8, and such a metafile gives no item.
    write_file(index / "bad.toml", "filename = \"\xff.jar\"\n[update.modrinth]\nmod-id = \"B\"\n");

    const std::vector<ImportedContentItem> expected{
        {"Both", "both.jar", "mods/both.jar", "mod", "curseforge", 42, 7, "MR", "v1"},
        {"", "e.jar", "mods/e.jar", "mod", "modrinth", {}, {}, "", {}},
        {"mr.jar", "mr.jar", "mods/mr.jar", "mod", "modrinth", {}, {}, "M2", {}},
    };
    EXPECT_EQ(by_path(read_packwiz_index_identities(game.path())), expected);
}

// An app database whose cache rows are joined in three steps: a file_hash row leads from a path to
// a hash, the file row of that hash to a project and version, and the project row to a title. For
// My/mods/x.jar that is h1, then P1 and V1, then "Sodium", since the later of the two P1 rows wins
// over "Old".
class AppCache : public ::testing::Test {
protected:
    void SetUp() override {
        run_sql(app() / "app.db", R"(
            CREATE TABLE cache (id TEXT, data_type TEXT, data TEXT);
            INSERT INTO cache VALUES ('P1', 'project', '{"title": "Old"}');
            INSERT INTO cache VALUES ('P1', 'project', '{"title": "Sodium"}');
            INSERT INTO cache VALUES ('P3', 'project', '{"title": ""}');
            INSERT INTO cache VALUES ('h1', 'file', '{"project_id": "P1", "version_id": "V1"}');
            INSERT INTO cache VALUES ('h2', 'file', '{"project_id": "P2", "version_id": ""}');
            INSERT INTO cache VALUES ('h3', 'file', '{"project_id": "P3"}');
            INSERT INTO cache VALUES ('h4', 'file', '{"project_id": ""}');
            INSERT INTO cache VALUES (NULL, 'file_hash', '{"path": "My/mods/x.jar", "hash": "h1"}');
            INSERT INTO cache VALUES (NULL, 'file_hash', '{"path": "Other/mods/x.jar", "hash": "h1"}');
            INSERT INTO cache VALUES (NULL, 'file_hash', '{"path": "My/config/x.json", "hash": "h1"}');
            INSERT INTO cache VALUES (NULL, 'file_hash', '{"path": "My pack/mods/p.jar", "hash": "h1"}');
            INSERT INTO cache VALUES (NULL, 'file_hash', '{"path": "My/mods/sub/y.jar", "hash": "h2"}');
            INSERT INTO cache VALUES (NULL, 'file_hash', '{"path": "My/resourcepacks/r.zip", "hash": "h3"}');
            INSERT INTO cache VALUES (NULL, 'file_hash', '{"path": "My/shaderpacks/s.zip", "hash": "h4"}');
            INSERT INTO cache VALUES (NULL, 'file_hash', '{"path": "My/mods/../../evil.jar", "hash": "h1"}');
            INSERT INTO cache VALUES (NULL, 'file_hash', '{"path": 5, "hash": "h1"}');
        )");
    }
    fs::path app() const { return temp_.path() / "ModrinthApp"; }
    std::string profile(const std::string& key) const {
        return (app() / "profiles" / key).string();
    }

private:
    test_kit::TempDir temp_;
};

TEST_F(AppCache, ItemsOfTheProfile) {
    // Three of the nine file_hash rows remain. P2 has no project row and P3 an empty title, so
    // both items take their file names, and the empty version of h2 becomes none. Left out are
    // other profiles (including "My pack", which merely starts with the same letters), the config
    // folder, the empty project id of h4, the path with "..", and the path that is a number.
    const std::vector<ImportedContentItem> expected{
        {"y.jar", "y.jar", "mods/sub/y.jar", "mods", "modrinth", {}, {}, "P2", {}},
        {"Sodium", "x.jar", "mods/x.jar", "mods", "modrinth", {}, {}, "P1", "V1"},
        {"r.zip", "r.zip", "resourcepacks/r.zip", "resourcepacks", "modrinth", {}, {}, "P3", {}},
    };
    EXPECT_EQ(by_path(read_modrinth_app_identities(profile("My"), "My")), expected);

    // The same items must come out when the reader is chosen by the entry's source.
    ImportableInstance entry;
    entry.source = "modrinth";
    entry.key = "My";
    entry.path = profile("My");
    EXPECT_EQ(by_path(collect_content_identities(entry, "/nowhere")), expected);
    EXPECT_TRUE(read_modrinth_app_identities(profile("Nobody"), "Nobody").empty());
    EXPECT_TRUE(read_modrinth_app_identities("My", "My").empty());  // no app folder above it
}

// With the project rows retagged no title can be found; the items must stay and fall back to file
// names. Index 1 is mods/x.jar, which sorts after mods/sub/y.jar.
TEST_F(AppCache, FilesWithoutTitles) {
    run_sql(app() / "app.db", "UPDATE cache SET data_type = 'gone' WHERE data_type = 'project';");
    const auto items = by_path(read_modrinth_app_identities(profile("My"), "My"));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].name, "x.jar");
}

// The comparison is byte for byte: two-space indent, sorted keys, no newline at the end, and
// absent values written as null instead of being left out.
TEST(WriteImportedUserContent, PrettySortedKeys) {
    test_kit::TempDir data;
    const std::vector<ImportedContentItem> items{
        {"Both", "both.jar", "mods/both.jar", "mod", "curseforge", 42, 7, "MR", {}},
    };
    ASSERT_TRUE(write_imported_user_content(data.path(), "inst", items));
    EXPECT_EQ(test_kit::contents(data.path() / "instances" / "inst" / "user_content.json"), R"({
  "items": [
    {
      "category": "mod",
      "curseforge_file": 7,
      "curseforge_id": 42,
      "filename": "both.jar",
      "modrinth_id": "MR",
      "modrinth_version": null,
      "name": "Both",
      "path": "mods/both.jar",
      "source": "curseforge",
      "version": null
    }
  ]
})");
    // An id that would climb out of the instances folder is refused as an instance that was not
    // found.
    auto refused = write_imported_user_content(data.path(), "../x", items);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "instance '../x' was not found");
    // A plain file stands where the instance folder should be, so the write fails. Only the start
    // of the message is compared, since the rest is not fixed here.
    write_file(data.path() / "instances" / "file", "in the way");
    auto blocked = write_imported_user_content(data.path(), "file", items);
    ASSERT_FALSE(blocked);
    EXPECT_TRUE(blocked.error().message().starts_with(
        "i/o error on " + (data.path() / "instances" / "file").string()))
        << blocked.error().message();
}

}  // namespace
}  // namespace vexora
