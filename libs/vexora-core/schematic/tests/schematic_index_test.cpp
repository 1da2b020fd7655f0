// The folder rule and schematics.json on real files.
#include "vexora-core/schematic/schematic_index.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test_kit/files.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;

// An enabled row with nothing but a file name, which is enough for the detection behind the folder
// rule.
InstalledContent mod(std::string filename) {
    InstalledContent r;
    r.filename = std::move(filename);
    r.enabled = true;
    return r;
}

TEST(SchematicFolderRule, OverridesAndMods) {
    // The rule only computes paths, so this folder does not have to exist.
    const fs::path game = "/i/minecraft";
    const std::vector<InstalledContent> none;
    const std::vector<InstalledContent> worldedit = {mod("worldedit-7.jar")};
    const std::vector<InstalledContent> both = {mod("worldedit-7.jar"), mod("litematica-0.15.jar")};
    // Two overrides are blank and count as not given, one is relative, and one is absolute with
    // spaces around it that must be trimmed.
    const std::map<std::string, std::string> overrides = {
        {"schem", "  "}, {"nbt", "builds/nbt"}, {"litematic", " /abs/lite "}, {"schematic", "\t"}};
    struct Case {
        // Pointers let the rows share the tables above, which have to outlive them.
        const std::map<std::string, std::string>* folders;
        const std::vector<InstalledContent>* rows;
        const char* format;
        fs::path want;
    };
    const std::map<std::string, std::string> empty;
    // The WorldEdit folder is used only for schem and schematic, and only while Litematica is
    // absent. A relative override is joined to the game folder, an absolute one is used as it is.
    // "SCHEM" misses both the override and the WorldEdit rule, so it ends in the default folder.
    const Case cases[] = {
        {&empty, &none, "schem", game / "schematics"},
        {&empty, &worldedit, "schem", game / "config/worldedit/schematics"},
        {&empty, &worldedit, "schematic", game / "config/worldedit/schematics"},
        {&empty, &worldedit, "nbt", game / "schematics"},
        {&empty, &worldedit, "mcstructure", game / "schematics"},
        {&empty, &both, "schem", game / "schematics"},
        {&overrides, &worldedit, "schem", game / "config/worldedit/schematics"},  // blank override
        {&overrides, &none, "nbt", game / "builds/nbt"},
        {&overrides, &none, "litematic", "/abs/lite"},
        {&overrides, &worldedit, "SCHEM", game / "schematics"},  // keys match exactly
    };
    for (const auto& c : cases) {
        EXPECT_EQ(schematic_folder(game, *c.folders, *c.rows, c.format), c.want) << c.format;
    }
}

TEST(SchematicTitles, FromFileName) {
    EXPECT_EQ(title_from_file_name("my_big-house.schem"), "my big house");
    EXPECT_EQ(title_from_file_name("House.NBT"), "House");
    // Each "-" or "_" becomes one space, without merging or trimming: " a--b .nbt" keeps its outer
    // spaces and gets two in the middle.
    EXPECT_EQ(title_from_file_name(" a--b .nbt"), " a  b ");
    // A name that is only a leading dot and letters has no extension to remove.
    EXPECT_EQ(title_from_file_name(".nbt"), ".nbt");
}

class SchematicIndex : public ::testing::Test {
protected:
    fs::path index() const { return dir_.path() / "inst" / "schematics.json"; }
    fs::path folder() const { return dir_.path() / "inst" / "minecraft" / "schematics"; }
    // Provider, project and format are fixed to "createmod", "p1" and "nbt", whatever the name
    // ends in. The schematic file itself is never created: recording needs only its path.
    CoreResult<void> record(const std::string& name,
                            std::optional<std::string> original = std::nullopt,
                            std::optional<SchematicDetail> detail = std::nullopt) {
        return record_installed_schematic(locks_, index(), folder() / name, "createmod", "p1",
                                          "nbt", original, detail);
    }

    test_kit::TempDir dir_;
    // One set of locks serves all the index writes of a test.
    RecordLocks locks_;
};

TEST_F(SchematicIndex, RecordsUnderPathAndNameAndForgetsBoth) {
    // An object without "entries" is a valid, empty index.
    test_kit::write_file(index(), "{}");
    EXPECT_TRUE(read_installed_index(index()).entries.empty());
    ASSERT_TRUE(record("House.nbt", "NBT"));

    const InstalledIndex read = read_installed_index(index());
    // One recorded schematic makes two entries, one under the full path and one under the file
    // name. Counts in this file are therefore twice the number of schematics.
    ASSERT_EQ(read.entries.size(), 2u);
    const std::string full = (folder() / "House.nbt").string();
    ASSERT_TRUE(read.entries.contains(full));
    ASSERT_TRUE(read.entries.contains("House.nbt"));
    EXPECT_EQ(read.entries.at(full), read.entries.at("House.nbt"));
    EXPECT_EQ(read.entries.at(full).original_format, std::nullopt);  // NBT is nbt
    EXPECT_EQ(read.entries.at(full).title, "House");

    // The file is pinned byte for byte: two spaces per level, missing values written as null and
    // no line break at the end.
    const std::string record_text =
        "{\n      \"provider\": \"createmod\",\n      \"project_id\": \"p1\",\n      \"format\": "
        "\"nbt\",\n"
        "      \"original_format\": null,\n      \"title\": \"House\",\n      \"description\": "
        "null,\n"
        "      \"image_url\": null,\n      \"author\": null,\n      \"web_url\": null\n    }";
    // Keys in byte order: the full path ("/...") sorts before "House.nbt".
    EXPECT_EQ(test_kit::contents(index()), "{\n  \"entries\": {\n    \"" + full +
                                               "\": " + record_text +
                                               ",\n    \"House.nbt\": " + record_text + "\n  }\n}");

    // Forgetting has to remove both keys; one left behind would still describe a file that is
    // gone.
    ASSERT_TRUE(forget_installed_schematic(locks_, index(), folder() / "House.nbt"));
    EXPECT_EQ(test_kit::contents(index()), "{\n  \"entries\": {}\n}");
    // Forgetting what has no record rewrites the same content.
    ASSERT_TRUE(forget_installed_schematic(locks_, index(), folder() / "Other.nbt"));
    EXPECT_EQ(test_kit::contents(index()), "{\n  \"entries\": {}\n}");
}

TEST_F(SchematicIndex, DamagedIndexReadsEmptyAndIsReplaced) {
    // Each text is rejected as a whole, be it for a missing or mistyped field, a repeated key or
    // trailing text. No readable part of it is kept.
    const char* damaged[] = {
        R"({"entries":{"a.nbt":{"provider":"","project_id":"","format":"nbt"}}})",  // no title
        R"({"entries":{},"entries":{}})",
        R"({"entries":{}} x)",
        R"({"entries":{"a.nbt":{"provider":1,"project_id":"","format":"nbt","title":"a"}}})",
        "not json",
    };
    for (const char* text : damaged) {
        test_kit::write_file(index(), text);
        EXPECT_TRUE(read_installed_index(index()).entries.empty()) << text;
        ASSERT_TRUE(record("new.nbt"));
        // Two entries are the path and the name of new.nbt. A surviving "a.nbt" would make it
        // three.
        EXPECT_EQ(read_installed_index(index()).entries.size(), 2u) << text;
    }
    // Unknown keys at either level are ignored.
    test_kit::write_file(
        index(), R"({"v":1,"entries":{"a.nbt":{"provider":"","project_id":"","format":"nbt",)"
                 R"("title":"a","extra":[1]}}})");
    EXPECT_EQ(read_installed_index(index()).entries.at("a.nbt").title, "a");
}

TEST_F(SchematicIndex, DetailFieldsAndTitleFallback) {
    SchematicDetail detail;
    // Empty strings count as missing: the title falls back to the file name, and the description
    // becomes null.
    detail.title = "";
    detail.excerpt = "";
    detail.author = "ann";
    detail.featured_image = "https://img/x.png";
    detail.web_url = "https://site/p1";
    ASSERT_TRUE(record("my_big-house.schem", "schem", detail));
    InstalledMetadata got = read_installed_index(index()).entries.at("my_big-house.schem");
    EXPECT_EQ(got.title, "my big house");
    EXPECT_EQ(got.description, std::nullopt);
    EXPECT_EQ(got.author, "ann");
    EXPECT_EQ(got.image_url, "https://img/x.png");
    EXPECT_EQ(got.web_url, "https://site/p1");
    // Kept because it differs from the fixed format "nbt"; the ".schem" in the file name plays no
    // part.
    EXPECT_EQ(got.original_format, "schem");

    detail.title = "Big House";
    detail.excerpt = "A house.";
    // Recording the same path again replaces the old record completely, so the original format set
    // before is gone.
    ASSERT_TRUE(record("my_big-house.schem", std::nullopt, detail));
    got = read_installed_index(index()).entries.at("my_big-house.schem");
    EXPECT_EQ(got.title, "Big House");
    EXPECT_EQ(got.description, "A house.");
    EXPECT_EQ(got.original_format, std::nullopt);
}

TEST_F(SchematicIndex, WriteFailsWithIoOnTheFolder) {
    // A plain file stands where the index needs its folder, so the folder cannot be created,
    // whatever rights the user running the test has.
    test_kit::write_file(dir_.path() / "blocker", "file");
    const fs::path bad = dir_.path() / "blocker" / "schematics.json";
    // Called directly because the fixture's record() always writes to the usual index path.
    auto written = record_installed_schematic(locks_, bad, folder() / "a.nbt", "", "", "nbt",
                                              std::nullopt, std::nullopt);
    ASSERT_FALSE(written);
    EXPECT_TRUE(written.error().is(CoreError::Kind::Io));
    // The error names the folder that could not be made, not the index file inside it.
    EXPECT_EQ(written.error().path(), dir_.path() / "blocker");
}

}  // namespace
}  // namespace vexora
