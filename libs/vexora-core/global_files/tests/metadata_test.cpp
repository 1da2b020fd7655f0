/*
 * Covers how profile metadata is chosen, merged and stored, and how folders are searched and
 * copied. Paths are mapped to metadata kinds, and each kind has its own merge rule, run here
 * against a real file that is read back and compared as compact JSON. The MetadataFile fixture
 * only composes its target path, so writing code has to create the parent folders itself. The
 * search and copy tests build folders with links back to a parent, which must not make a walk
 * endless.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>

#include "test_kit/files.hpp"
#include "vexora-core/global_files/profile_metadata.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using K = MetadataKind;

// Joins names in the set's own order, which follows the enumerator values, so expected lists must
// keep that order. An empty set gives "", the way a row says that no kind applies.
std::string kind_names(const std::set<MetadataKind>& kinds) {
    std::string out;
    for (auto k : kinds) {
        if (!out.empty()) out += ",";
        out += std::string(metadata_file_name(k));
    }
    return out;
}

// Folder names count only at the start of a path and in exact case: "mods" matches, "config/mods"
// and "Mods" don't. "Schematics" also fails by name, but qualifies through deep/house.nbt on disk,
// while "Other" holds only a text file. "build/House.LITEMATIC" qualifies by extension alone, as
// no such file was created.
TEST(MetadataKinds, FromPaths) {
    test_kit::TempDir base;
    test_kit::write_file(base.path() / "Schematics" / "deep" / "house.nbt", "x");
    test_kit::write_file(base.path() / "Other" / "readme.txt", "x");
    struct Row {
        std::vector<std::string> paths;
        const char* kinds;
    } rows[] = {
        {{}, ""},
        {{"mods"}, "user_content.json"},
        {{"resourcepacks/pack.zip", "shaderpacks"}, "user_content.json"},
        {{"config/mods"}, ""},
        {{"saves\\World"}, "stars.json"},
        {{"saves/World"}, "stars.json"},
        {{"saves/World/datapacks"}, "datapacks.json,stars.json"},
        {{"schematics"}, "schematics.json"},
        {{"Schematics"}, "schematics.json"},  // holds a schematic file below
        {{"Other"}, ""},
        {{"build/House.LITEMATIC"}, "schematics.json"},
        {{"servers.dat"}, "stars.json"},
        {{"config/servers.dat"}, ""},
        {{"screenshots"}, "stars.json"},
        {{"Mods", "Saves"}, ""},
        {{"servers.dat", "mods", "schematics"}, "user_content.json,schematics.json,stars.json"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(kind_names(metadata_kinds_for_paths(row.paths, base.path())), row.kinds)
            << row.kinds;
}

// Only the last path component counts, its extension is compared without regard to case, and
// something must precede the extension. So ".nbt" is a bare name without extension, "..nbt" is "."
// plus ".nbt", and "a.nbt/" ends in an empty component.
TEST(MetadataKinds, SchematicFileNames) {
    struct Row {
        const char* path;
        bool schematic;
    } rows[] = {
        {"a.nbt", true},       {"dir/b.SCHEM", true},   {"c.schematic", true},
        {"d.Litematic", true}, {"e.mcstructure", true}, {".nbt", false},
        {"..", false},         {"x.nbt.txt", false},    {"nbt", false},
        {"..nbt", true},       {"a.nbt/", false},       {"dir.nbt/file", false},
    };
    for (const auto& row : rows) EXPECT_EQ(is_schematic_file(row.path), row.schematic) << row.path;
}

// A match needs equality or a slash right after the listed path. "mods-old/x.jar" shares the
// prefix "mods" but continues with "-", and "config" is a parent of a listed path, not something
// under it.
TEST(MetadataKinds, UnderProfilePath) {
    std::vector<std::string> paths{"mods", "config/a.toml"};
    EXPECT_TRUE(is_under_profile_path("mods", paths));
    EXPECT_TRUE(is_under_profile_path("mods/x.jar", paths));
    EXPECT_TRUE(is_under_profile_path("config/a.toml", paths));
    EXPECT_FALSE(is_under_profile_path("mods-old/x.jar", paths));
    EXPECT_FALSE(is_under_profile_path("config", paths));
    EXPECT_FALSE(is_under_profile_path("Mods/x.jar", paths));
}

TEST(MetadataSearch, WalksEndDespiteALinkToTheirOwnParent) {
    test_kit::TempDir dir;
    fs::path root = dir.path() / "root";
    test_kit::write_file(root / "a" / "note.txt", "x");
    fs::create_directory_symlink("..", root / "a" / "up");  // a -> root -> a -> ...
    EXPECT_FALSE(contains_schematic_files(root));
    EXPECT_FALSE(dir_contains_file_named(root, "missing.txt"));
    EXPECT_TRUE(dir_contains_file_named(root, "note.txt"));
    EXPECT_TRUE(dir_contains_file_named(root, "a"));  // folders count by name too
    // The target lies outside root, so this file can be found only by following the link, not by
    // walking root's real folders.
    test_kit::write_file(dir.path() / "target" / "far.schem", "x");
    fs::create_directory_symlink(dir.path() / "target", root / "a" / "linked");
    EXPECT_TRUE(contains_schematic_files(root));  // links are followed
    EXPECT_TRUE(dir_contains_file_named(root, "far.schem"));
    EXPECT_FALSE(dir_contains_file_named(dir.path() / "nothing", "a"));
}

class MetadataFile : public ::testing::Test {
protected:
    // Must stay declared before file_, whose initializer calls dir_.path(); members are
    // initialized in declaration order.
    test_kit::TempDir dir_;
    fs::path file_ = dir_.path() / "profile" / ".vexora-metadata" / "file.json";
};

// A missing, unparsable or wrongly shaped file merges as if the kind's default stood there, which
// is why Schematics takes entries when no file exists but not when a valid object lacks "entries".
// Unrelated keys of an existing object survive. In the first Starred row, worlds ["b","a"] and
// ["a","c",3] give ["a","b","c"], since the number is dropped, and "servers":"x" is no list, so
// only "srv" remains. Expected objects list their keys sorted, because nlohmann::json keeps them
// that way.
TEST_F(MetadataFile, MergeByKind) {
    struct Row {
        K kind;
        std::optional<const char*> existing;  // none: no file
        // Has to be valid JSON, since the test parses it with no handler; only the existing text
        // may be malformed.
        const char* incoming;
        const char* result;  // the written document, compact
    } rows[] = {
        // Content: incoming wins per "path", items sorted by it, keyless items dropped.
        {K::Content,
         R"({"items":[{"path":"mods/b.jar","v":1},{"path":"mods/a.jar","v":1},{"name":"no path"},5],"extra":true})",
         R"({"items":[{"path":"mods/b.jar","v":2},{"path":7},{"path":"mods/c.jar"}]})",
         R"({"extra":true,"items":[{"path":"mods/a.jar","v":1},{"path":"mods/b.jar","v":2},{"path":"mods/c.jar"}]})"},
        {K::Content, std::nullopt,
         R"({"items":[{"path":"z"},{"path":"a","n":1},{"path":"a","n":2}]})",
         R"({"items":[{"n":2,"path":"a"},{"path":"z"}]})"},
        {K::Content, "not json", R"({"items":[]})", R"({"items":[]})"},
        {K::Content, R"([1,2])", R"({"items":[{"path":"a"}]})", R"({"items":[{"path":"a"}]})"},
        {K::Content, R"({"items":{"path":"a"},"keep":1})", R"({"items":[{"path":"b"}]})",
         R"({"items":[{"path":"b"}],"keep":1})"},
        // Schematics: incoming entries copied over; without an existing "entries" object nothing
        // changes.
        {K::Schematics, R"({"entries":{"a.nbt":{"v":1},"b.nbt":{"v":1}},"x":0})",
         R"({"entries":{"b.nbt":{"v":2},"c.nbt":{}}})",
         R"({"entries":{"a.nbt":{"v":1},"b.nbt":{"v":2},"c.nbt":{}},"x":0})"},
        {K::Schematics, std::nullopt, R"({"entries":{"a.nbt":{}}})", R"({"entries":{"a.nbt":{}}})"},
        {K::Schematics, R"({"other":{"a":1}})", R"({"entries":{"a.nbt":{}}})",
         R"({"other":{"a":1}})"},
        {K::Schematics, R"({"entries":{"a.nbt":{}}})", R"({"entries":[1]})",
         R"({"entries":{"a.nbt":{}}})"},
        // Datapacks: per world, merged by "filename"; a missing world gets a list.
        {K::Datapacks,
         R"({"worlds":{"W":[{"filename":"a.zip","v":1},{"filename":"b.zip"}],"Old":[]}})",
         R"({"worlds":{"W":[{"filename":"a.zip","v":2}],"New":[{"filename":"n.zip"},3]}})",
         R"({"worlds":{"New":[{"filename":"n.zip"}],"Old":[],"W":[{"filename":"a.zip","v":2},{"filename":"b.zip"}]}})"},
        {K::Datapacks, R"({"worlds":[],"keep":"me"})", R"({"worlds":{"W":[{"filename":"a.zip"}]}})",
         R"({"keep":"me","worlds":{"W":[{"filename":"a.zip"}]}})"},
        {K::Datapacks, R"({"keep":"me"})", R"({"worlds":{"W":[]}})",
         R"({"keep":"me","worlds":{"W":[]}})"},
        {K::Datapacks, R"("text")", R"({"worlds":{}})", R"({"worlds":{}})"},
        {K::Datapacks, R"({"worlds":{"W":"broken"}})", R"({"worlds":{"W":[{"filename":"a"}]}})",
         R"({"worlds":{"W":[{"filename":"a"}]}})"},
        // Starred: the strings of both sides, sorted, without duplicates.
        {K::Starred, R"({"worlds":["b","a"],"servers":"x","screenshots":["s"],"more":1})",
         R"({"worlds":["a","c",3],"servers":["srv"]})",
         R"({"more":1,"screenshots":["s"],"servers":["srv"],"worlds":["a","b","c"]})"},
        {K::Starred, R"(["a"])", R"({"worlds":["B","a"]})",
         R"({"screenshots":[],"servers":[],"worlds":["B","a"]})"},
        {K::Starred, std::nullopt, R"(null)", R"({"screenshots":[],"servers":[],"worlds":[]})"},
    };
    for (const auto& row : rows) {
        // Without this, a row with no existing file would merge into the previous row's result.
        // Removing a file that isn't there is no error, so the first row passes too.
        fs::remove(file_);
        if (row.existing) test_kit::write_file(file_, *row.existing);
        ASSERT_TRUE(merge_metadata_file(file_, json::parse(row.incoming), row.kind)) << row.result;
        // Reading back and dumping compactly leaves whitespace out of the comparison; the exact
        // layout has its own test below.
        auto written = read_json_file(file_);
        ASSERT_TRUE(written) << test_kit::contents(file_);
        EXPECT_EQ(written->dump(), row.result)
            << row.existing.value_or("<none>") << " + " << row.incoming;
    }
}

// Compares exact bytes: two-space indent, "a" before "b" although the input has them reversed, an
// empty list kept on one line, and no newline at the end.
TEST_F(MetadataFile, WritesPrettySortedWithoutNewline) {
    ASSERT_TRUE(write_metadata_file(file_, json::parse(R"({"worlds":{"b":[],"a":[1]}})")));
    EXPECT_EQ(test_kit::contents(file_),
              "{\n  \"worlds\": {\n    \"a\": [\n      1\n    ],\n    \"b\": []\n  }\n}");
}

TEST_F(MetadataFile, WritesThroughALinkAndKeepsIt) {
    fs::path shared = dir_.path() / "shared" / "user_content.json";
    test_kit::write_file(shared, R"({"items":[{"path":"a"}]})");
    fs::create_directories(file_.parent_path());
    // The link text is relative to the link's own folder, here ../../shared/user_content.json.
    fs::create_symlink(fs::relative(shared, file_.parent_path()), file_);
    ASSERT_TRUE(merge_metadata_file(file_, json::parse(R"({"items":[{"path":"b"}]})"), K::Content));
    // symlink_status looks at the link itself. Replacing file_ by renaming a new file over it
    // would fail here, and would leave the shared file without the merged item.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file_)));
    EXPECT_EQ(json::parse(test_kit::contents(shared)).dump(),
              R"({"items":[{"path":"a"},{"path":"b"}]})");
}

TEST_F(MetadataFile, ReadAndWriteFailures) {
    // Callers get the same empty result for a missing file and for truncated JSON.
    EXPECT_EQ(read_json_file(file_), std::nullopt);
    test_kit::write_file(file_, "{\"items\": [");
    EXPECT_EQ(read_json_file(file_), std::nullopt);

    // A regular file stands where a folder is needed, so creating "plain/sub" fails, and the error
    // names that folder rather than f.json.
    test_kit::write_file(dir_.path() / "plain", "x");
    auto r = write_metadata_file(dir_.path() / "plain" / "sub" / "f.json", json::object());
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind(), CoreError::Kind::Io);
    EXPECT_EQ(r.error().path(), dir_.path() / "plain" / "sub");

    // The byte 0xff is never valid UTF-8, and nlohmann::json refuses to dump such a string. That
    // has to come back as an error value, not as an exception.
    auto bad = write_metadata_file(file_, json("\xff"));
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().kind(), CoreError::Kind::Serialization);
    EXPECT_TRUE(
        bad.error().message().starts_with("failed to (de)serialize global files metadata: "))
        << bad.error().message();
}

TEST_F(MetadataFile, DefaultsByKind) {
    EXPECT_EQ(default_metadata(K::Content).dump(), R"({"items":[]})");
    EXPECT_EQ(default_metadata(K::Schematics).dump(), R"({"entries":{}})");
    EXPECT_EQ(default_metadata(K::Datapacks).dump(), R"({"worlds":{}})");
    EXPECT_EQ(default_metadata(K::Starred).dump(),
              R"({"screenshots":[],"servers":[],"worlds":[]})");
    EXPECT_EQ(profile_metadata_path("/p", K::Starred), fs::path("/p/.vexora-metadata/stars.json"));
}

TEST(CopyMissingTree, AddsWhatIsMissingAndSkipsSpecialFiles) {
    test_kit::TempDir dir;
    fs::path src = dir.path() / "src", dst = dir.path() / "dst";
    test_kit::write_file(src / "keep.txt", "new");
    test_kit::write_file(src / "sub" / "add.sh", "#!/bin/sh");
    fs::permissions(src / "sub" / "add.sh", fs::perms::owner_exec, fs::perm_options::add);
    // Opening a pipe for reading blocks until a writer appears, so a copy that tried to read this
    // one would hang.
    ASSERT_EQ(::mkfifo((src / "pipe").c_str(), 0600), 0);
    fs::create_directory_symlink("..", src / "sub" / "loop");
    test_kit::write_file(dst / "keep.txt", "old");

    ASSERT_TRUE(copy_missing_tree(src, dst));
    EXPECT_EQ(test_kit::contents(dst / "keep.txt"), "old");
    EXPECT_EQ(test_kit::contents(dst / "sub" / "add.sh"), "#!/bin/sh");
    EXPECT_NE(fs::status(dst / "sub" / "add.sh").permissions() & fs::perms::owner_exec,
              fs::perms::none);
    EXPECT_FALSE(fs::exists(fs::symlink_status(dst / "pipe")));
    // The link leads back to src; following it even once would create this nested folder.
    EXPECT_FALSE(fs::exists(dst / "sub" / "loop" / "sub"));

    // A missing source is an error that names the source, unlike an entry already present in dst,
    // which is skipped silently.
    auto missing = copy_missing_tree(dir.path() / "gone", dst / "gone");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().path(), dir.path() / "gone");
}

}  // namespace
}  // namespace vexora
