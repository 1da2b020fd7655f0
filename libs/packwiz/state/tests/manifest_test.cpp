/*
 * Pins the exact text of the state file, what the reader accepts and refuses, and how loading and
 * saving treat the disk. One full and one empty record, each paired with its literal text, serve
 * the writing, reading and file tests alike. The reader's tables cover absent, null, repeated and
 * positional values, and its error texts down to the column. The file tests work in temporary
 * folders and check inode numbers and error paths besides the contents.
 */
#include "packwiz/state/manifest.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "test_kit/files.hpp"

namespace packwiz {
namespace {

namespace fs = std::filesystem;

// An input that is accepted by mistake yields "read", which shows up as a plain mismatch instead
// of an access to an error that is not there.
std::string parse_error(std::string_view text) {
    auto m = parse_manifest(text);
    return m ? "read" : m.error().message();
}

// Every field set, negative and optional integers included, files inserted out of order.
Manifest full() {
    Manifest m;
    m.pack_version = "1.4.0";
    m.index_hash = "ab12";
    m.minecraft_version = "1.21.1";
    m.neoforge_version = "21.1.77";
    // `complete` stands beside a failed file on purpose of coverage only: reading and writing do
    // not check fields against each other.
    m.complete = true;
    m.failed = {"mods/b.jar"};
    m.failures = {{"mods/b.jar", "GET x -> 404 Not Found"}};
    m.files["mods/a.jar"] = {"AA", "sha1"};
    // The quotes in the path make the writer escape a map key, not just a value.
    m.files["config/\"q\".toml"] = {"bb", "sha512"};
    // The second mod has no ids and an empty source: absent optionals are written as null, while
    // an empty string stays "".
    m.mods = {{"A", "a.jar", "mods/a.jar", "both", "mods", "mr-a", std::nullopt, "curseforge", -7,
               INT64_MAX},
              {"B", "b.zip", "resourcepacks/b.zip", "client", "resourcepacks", std::nullopt,
               std::nullopt, "", std::nullopt, std::nullopt}};
    m.optional_mods = {"mods/opt.pw.toml"};
    m.flavors = {"fancy", "ü"};
    return m;
}

// Compared byte for byte, so the order of the fields in the json::Record lists, the two-space
// indent and the lack of a final line break are all fixed here. `optional_mods` appears under the
// key "optional", and ü is written as it is, without an escape.
constexpr std::string_view kFullText = R"({
  "pack_version": "1.4.0",
  "index_hash": "ab12",
  "minecraft_version": "1.21.1",
  "neoforge_version": "21.1.77",
  "complete": true,
  "failed": [
    "mods/b.jar"
  ],
  "failures": [
    {
      "path": "mods/b.jar",
      "reason": "GET x -> 404 Not Found"
    }
  ],
  "files": {
    "config/\"q\".toml": {
      "hash": "bb",
      "hash_format": "sha512"
    },
    "mods/a.jar": {
      "hash": "AA",
      "hash_format": "sha1"
    }
  },
  "mods": [
    {
      "name": "A",
      "filename": "a.jar",
      "path": "mods/a.jar",
      "side": "both",
      "category": "mods",
      "modrinth_id": "mr-a",
      "modrinth_version": null,
      "source": "curseforge",
      "curseforge_id": -7,
      "curseforge_file": 9223372036854775807
    },
    {
      "name": "B",
      "filename": "b.zip",
      "path": "resourcepacks/b.zip",
      "side": "client",
      "category": "resourcepacks",
      "modrinth_id": null,
      "modrinth_version": null,
      "source": "",
      "curseforge_id": null,
      "curseforge_file": null
    }
  ],
  "optional": [
    "mods/opt.pw.toml"
  ],
  "flavors": [
    "fancy",
    "ü"
  ]
})";

// An empty state still writes all eleven keys, and empty lists and maps stay on one line.
constexpr std::string_view kEmptyText = R"({
  "pack_version": "",
  "index_hash": "",
  "minecraft_version": null,
  "neoforge_version": null,
  "complete": false,
  "failed": [],
  "failures": [],
  "files": {},
  "mods": [],
  "optional": [],
  "flavors": []
})";

TEST(Manifest, WritesEveryKeyInOrderWithNullsAndSortedFiles) {
    EXPECT_EQ(manifest_text(full()), kFullText);
    EXPECT_EQ(manifest_text(Manifest{}), kEmptyText);
}

TEST(Manifest, ReadsBackWhatItWrote) {
    EXPECT_EQ(parse_manifest(kFullText).value(), full());
    EXPECT_EQ(parse_manifest(kEmptyText).value(), Manifest{});
}

TEST(Manifest, ReadsAbsentAndNullByField) {
    // Exactly the five required fields, without braces, so that a row can append more.
    const std::string mod =
        R"("name":"A","filename":"a.jar","path":"mods/a.jar","side":"both","category":"mods")";
    // Each function changes a default Manifest into the expected one, so a row states only what
    // its input sets. Unknown keys such as "extra" are skipped whatever they hold.
    const std::pair<std::string, std::function<void(Manifest&)>> cases[] = {
        {"{}", [](Manifest&) {}},
        {R"( {"extra":{"any":[1,null]},"minecraft_version":null,"neoforge_version":null} )",
         [](Manifest&) {}},
        {R"({"neoforge_version":"21.1.77"})", [](Manifest& m) { m.neoforge_version = "21.1.77"; }},
        {"{\"mods\":[{" + mod + "}]}",
         [](Manifest& m) {
             m.mods = {{"A", "a.jar", "mods/a.jar", "both", "mods", {}, {}, "", {}, {}}};
         }},
        {"{\"mods\":[{" + mod +
             R"(,"curseforge_id":-9223372036854775808,"curseforge_file":0,"x":1}]})",
         [](Manifest& m) {
             // INT64_MIN is the lowest value the field can hold, and 0 is a present id, not the
             // same as nullopt.
             m.mods = {{"A", "a.jar", "mods/a.jar", "both", "mods", {}, {}, "", INT64_MIN, 0}};
         }},
        // Within files a repeated path keeps its last value.
        {R"({"files":{"a":{"hash":"1","hash_format":"sha1"},"a":{"hash":"2","hash_format":"sha1"}}})",
         [](Manifest& m) {
             // This holds for the keys of a map only; a repeated field of the record itself is
             // refused, as the next test shows for `complete`.
             m.files["a"] = {"2", "sha1"};
         }},
        // The array form of each record, in declaration order.
        {R"({"files":{"a":["h","sha256"]},"failures":[["p","r"]]})",
         [](Manifest& m) {
             m.files["a"] = {"h", "sha256"};
             m.failures = {{"p", "r"}};
         }},
        {R"(["v","h",null,"21.1.1"])",
         [](Manifest& m) {
             // Four elements are enough: null stands for minecraft_version, and the seven fields
             // after neoforge_version keep their defaults. The next test has a list of two, which
             // ends before minecraft_version, and that is refused.
             m.pack_version = "v";
             m.index_hash = "h";
             m.neoforge_version = "21.1.1";
         }},
    };
    for (const auto& [input, change] : cases) {
        Manifest want;
        change(want);
        auto got = parse_manifest(input);
        ASSERT_TRUE(got) << input << ": " << got.error().message();
        EXPECT_EQ(*got, want) << input;
    }
}

TEST(Manifest, RefusesWhatIsNotTheRecord) {
    // Lacks `category`, unlike the text in the test above, so one row can test the missing field;
    // the rows about the ids append it.
    const std::string mod = R"("name":"A","filename":"a.jar","path":"mods/a.jar","side":"both")";
    // Columns count from 1 and mostly point at the last character read: in {"complete":null} the
    // null ends at column 16. A repeated field is reported at the end of its second key, column
    // 27, before its value is read. 9223372036854775808 is one more than the largest 64-bit signed
    // integer.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"complete":null})",
         "parse manifest: invalid type: null, expected a boolean at line 1 column 16"},
        {R"({"complete":"true"})",
         "parse manifest: invalid type: string \"true\", expected a boolean at line 1 column 18"},
        {R"({"pack_version":null})",
         "parse manifest: invalid type: null, expected a string at line 1 column 20"},
        {R"({"failed":null})",
         "parse manifest: invalid type: null, expected a sequence at line 1 column 14"},
        {"{\"mods\":[{" + mod + "}]}",
         "parse manifest: missing field `category` at line 1 column 74"},
        {R"({"files":{"a":{"hash":"h"}}})",
         "parse manifest: missing field `hash_format` at line 1 column 26"},
        {R"({"complete":true,"complete":false})",
         "parse manifest: duplicate field `complete` at line 1 column 27"},
        {"{\"mods\":[{" + mod + R"(,"category":"mods","curseforge_id":1.5}]})",
         "parse manifest: invalid type: floating point `1.5`, expected i64 at line 1 column 111"},
        {"{\"mods\":[{" + mod + R"(,"category":"mods","curseforge_file":9223372036854775808}]})",
         "parse manifest: invalid value: integer `9223372036854775808`, expected i64 at line 1 "
         "column 129"},
        {R"(["v","h"])",
         "parse manifest: invalid length 2, expected struct Manifest with 11 elements at line 1 "
         "column 9"},
        {R"("x")",
         "parse manifest: invalid type: string \"x\", expected struct Manifest at line 1 column 3"},
        {R"({"files":[]})",
         "parse manifest: invalid type: sequence, expected a map at line 1 column 9"},
        {"{} {}", "parse manifest: trailing characters at line 1 column 4"},
        {"", "parse manifest: EOF while parsing a value at line 1 column 0"},
    };
    for (const auto& [input, message] : cases) EXPECT_EQ(parse_error(input), message) << input;
}

TEST(ManifestFile, MissingFileOrFolderIsTheEmptyState) {
    test_kit::TempDir dir;
    EXPECT_EQ(load_manifest(dir.path() / "packwiz.json").value(), Manifest{});
    // Here two folders on the way are absent as well, and the result is the same empty state, not
    // an Io error.
    EXPECT_EQ(load_manifest(dir.path() / "no/such/packwiz.json").value(), Manifest{});
}

TEST(ManifestFile, SavesIntoNewFoldersAndLoadsBackEqual) {
    test_kit::TempDir dir;
    // Neither "instances" nor "new" exists yet, so the save has to create both levels.
    fs::path state = dir.path() / "instances/new/packwiz.json";
    ASSERT_TRUE(save_manifest(full(), state));
    EXPECT_EQ(test_kit::contents(state), kFullText);
    EXPECT_EQ(load_manifest(state).value(), full());

    // A later save replaces the whole file and leaves nothing beside it.
    ASSERT_TRUE(save_manifest(Manifest{}, state));
    // The empty text is shorter than the full one, so any remainder of the earlier contents would
    // show.
    EXPECT_EQ(test_kit::contents(state), kEmptyText);
    // One entry in the folder means that no temporary file was left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(state.parent_path()), fs::directory_iterator()),
              1);
}

TEST(ManifestFile, ASaveOfTheTextAlreadyThereLeavesTheFileAlone) {
    test_kit::TempDir dir;
    fs::path state = dir.path() / "packwiz.json";
    ASSERT_TRUE(save_manifest(full(), state));
    // The inode number tells a kept file from a replaced one: an atomic replacement puts another
    // file under the same name, even when the contents are equal.
    const auto inode = [&] {
        struct stat info {};
        return ::stat(state.c_str(), &info) == 0 ? info.st_ino : 0;
    };
    const auto first = inode();
    ASSERT_TRUE(save_manifest(full(), state));
    EXPECT_EQ(inode(), first);

    // The same record in other bytes is written out in the file's own form.
    std::ofstream(state, std::ios::trunc) << manifest_compact_text(full());
    // The compact text holds an equal record, but the save compares bytes with the pretty form, so
    // it does write.
    ASSERT_TRUE(save_manifest(full(), state));
    EXPECT_EQ(test_kit::contents(state), kFullText);
    // Truncating through ofstream keeps the inode, so the change comes from the save.
    EXPECT_NE(inode(), first);
}

TEST(ManifestFile, FailuresNameTheirPath) {
    test_kit::TempDir dir;
    fs::path folder = dir.path() / "packwiz.json";
    // A folder under the file's name exists but cannot be read as a file. That must be an error
    // and not the empty state, which is kept for a path that does not exist.
    fs::create_directory(folder);
    auto unreadable = load_manifest(folder);
    ASSERT_FALSE(unreadable);
    EXPECT_EQ(unreadable.error().kind(), modplatform::PackwizError::Kind::Io);
    EXPECT_EQ(unreadable.error().message(),
              "i/o error on " + folder.string() + ": Is a directory (os error 21)");

    fs::path broken = dir.path() / "broken.json";
    // The file can be read but its JSON is broken, so the error is Other, with the parser's
    // prefix, instead of Io.
    std::ofstream(broken) << R"({"complete":tru})";
    auto invalid = load_manifest(broken);
    ASSERT_FALSE(invalid);
    EXPECT_EQ(invalid.error().kind(), modplatform::PackwizError::Kind::Other);
    EXPECT_TRUE(invalid.error().message().starts_with("parse manifest: "))
        << invalid.error().message();

    fs::path file = dir.path() / "file";
    std::ofstream(file) << "x";
    // The parent is a plain file, so the save already fails while creating folders. The error
    // therefore names the parent and not packwiz.json.
    auto blocked = save_manifest(Manifest{}, file / "packwiz.json");
    ASSERT_FALSE(blocked);
    EXPECT_EQ(blocked.error().path(), file.string());
    EXPECT_TRUE(blocked.error().message().starts_with("i/o error on " + file.string() + ": "))
        << blocked.error().message();
}

}  // namespace
}  // namespace packwiz
