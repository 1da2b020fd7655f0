// The listing of an instance's schematic folders on real files.
#include "vexora-core/schematic/schematic_listing.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_kit/files.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/schematic/schematic_index.hpp"
#include "vexora-core/testing/temp_home.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;

// Checks list_instance_schematics, and schematics_of_instance on top of it, against real folders
// in a temporary directory. A test places files with put, adds index records with record, then
// calls list and looks entries up by file name with find. The rows built by mod stand for enabled
// mods and decide whether WorldEdit's folder is searched. Records and listing meet only through
// the shared index path, so a test makes its records before it lists. The last test starts from a
// created instance instead, where the mods come from the files in its folder.
InstalledContent mod(std::string filename) {
    InstalledContent r;
    r.filename = std::move(filename);
    r.enabled = true;
    return r;
}

// GoogleTest constructs a new fixture object for each test, so dir_ and locks_ are never carried
// over from one test to the next.
class SchematicListing : public ::testing::Test {
protected:
    // Only builds the path. Nothing creates the folder until a file is written below it, which the
    // missing-folder test relies on.
    fs::path game() const { return dir_.path() / "minecraft"; }
    fs::path index() const { return dir_.path() / "schematics.json"; }
    // Returns the full path so that a call can be nested inside record. The content is a
    // placeholder, as these tests look only at names, paths and records.
    fs::path put(const fs::path& relative) {
        test_kit::write_file(game() / relative, "bytes");
        return game() / relative;
    }
    // The file need not exist yet: one test records plain.nbt before writing it. ASSERT_TRUE
    // leaves only this helper, so after a failed record the test is marked failed but its body
    // goes on.
    void record(const fs::path& file, const std::string& provider, const std::string& project,
                std::optional<std::string> original = std::nullopt) {
        // extension() keeps the dot, so ".nbt" becomes "nbt". The file must have an extension,
        // since substr(1) on an empty string throws.
        const auto format = file.extension().string().substr(1);
        ASSERT_TRUE(record_installed_schematic(locks_, index(), file, provider, project, format,
                                               original, std::nullopt));
    }
    // Uses EXPECT_TRUE because the ASSERT macros need a function returning void. A failed listing
    // is reported and then continues as an empty vector.
    std::vector<SchematicEntry> list(const std::vector<InstalledContent>& rows = {},
                                     const std::map<std::string, std::string>& folders = {}) {
        auto listed = list_instance_schematics(game(), index(), folders, rows);
        EXPECT_TRUE(listed) << listed.error().message();
        return listed ? *listed : std::vector<SchematicEntry>{};
    }
    // Points into the given vector, so the result must not outlive it; on a temporary it can only
    // be compared within the same expression. With the same name in two folders the first entry
    // wins.
    const SchematicEntry* find(const std::vector<SchematicEntry>& entries,
                               const std::string& filename) {
        for (const auto& e : entries)
            if (e.filename == filename) return &e;
        return nullptr;
    }

    test_kit::TempDir dir_;
    RecordLocks locks_;
};

// Eleven things are placed and seven are listed. Left out are the wrong extension, the name with
// no stem before ".nbt", the directory and the symbolic link.
TEST_F(SchematicListing, ListsRegularFilesOfTheFiveFormatsSortedByTitle) {
    put("schematics/House.NBT");
    put("schematics/notes.txt");
    put("schematics/.nbt");
    put("schematics/beta.litematic");
    put("schematics/gamma.mcstructure");
    put("schematics/iz.nbt");
    put("schematics/\xC4\xB0.nbt");  // capital I with dot above: lower-cases to "i" and a combining
                                     // dot
    fs::create_directories(game() / "schematics/castle.nbt");
    // The relative target resolves next to the link to the real House.NBT, so the entry is left
    // out for being a link and not for being broken.
    fs::create_symlink("House.NBT", game() / "schematics/link.nbt");
    put("config/worldedit/schematics/Alpha.schem");
    put("config/worldedit/schematics/tower.litematic");  // every folder is searched for all formats

    // The row alone switches WorldEdit's folder on; no such jar is written to disk here.
    const auto entries = list({mod("worldedit-7.2.jar")});
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.filename);
    EXPECT_EQ(names,
              (std::vector<std::string>{"Alpha.schem", "beta.litematic", "gamma.mcstructure",
                                        "House.NBT", "iz.nbt", "\xC4\xB0.nbt", "tower.litematic"}));
    const SchematicEntry* house = find(entries, "House.NBT");
    ASSERT_NE(house, nullptr);
    // The format is lower-cased from ".NBT", while title and path keep the spelling on disk.
    EXPECT_EQ(house->format, "nbt");
    EXPECT_EQ(house->title, "House");
    EXPECT_EQ(house->path, (game() / "schematics/House.NBT").string());
    EXPECT_EQ(house->source, std::nullopt);
    EXPECT_EQ(find(entries, "tower.litematic")->path,
              (game() / "config/worldedit/schematics/tower.litematic").string());

    // Without WorldEdit only "schematics" is read.
    EXPECT_EQ(find(list(), "Alpha.schem"), nullptr);
}

// A folder that is absent counts as empty, but a path that exists and cannot be opened as a folder
// is an Io error naming that path, so the two cases stay distinguishable.
TEST_F(SchematicListing, MissingFoldersListNothingAndAnUnopenableFolderFails) {
    EXPECT_TRUE(list().empty());
    test_kit::write_file(game() / "schematics", "a file where the folder should be");
    // Called directly because list() would report the expected failure as a test failure.
    auto listed = list_instance_schematics(game(), index(), {}, {});
    ASSERT_FALSE(listed);
    EXPECT_TRUE(listed.error().is(CoreError::Kind::Io));
    EXPECT_EQ(listed.error().path(), game() / "schematics");
}

TEST_F(SchematicListing, JoinsRecordsByPathThenByName) {
    const fs::path recorded = put("schematics/house.nbt");
    record(recorded, "createmod", "house");
    record(game() / "schematics/plain.nbt", "", "");
    // The same name in another folder takes the record by its name key.
    put("custom/house.nbt");
    put("schematics/plain.nbt");

    // The map adds "custom" as a further folder, relative to the game folder. The nbt file in it
    // is listed although the folder was given for "schem".
    const auto entries = list({}, {{"schem", "custom"}});
    ASSERT_EQ(entries.size(), 3u);
    for (const auto& e : entries) {
        // Two entries have this name, but only the one in "schematics" was recorded under its own
        // path; the one in "custom" must get the same source through the name.
        if (e.filename == "house.nbt") {
            EXPECT_EQ(e.source, "createmod") << e.path;
            EXPECT_EQ(e.project_id, "house") << e.path;
        } else {
            EXPECT_EQ(e.source, std::nullopt);  // an empty provider is no source
            EXPECT_EQ(e.project_id, std::nullopt);
        }
    }
    // "plain" sorts after "house", so the last entry is the one without a source. Absent values
    // are written as null and not dropped. The path is pasted in unescaped, so the temporary
    // directory must not contain characters that JSON escapes.
    EXPECT_EQ(
        serialize_schematic_entries({entries.back()}),
        R"([{"filename":"plain.nbt","path":")" + (game() / "schematics/plain.nbt").string() +
            R"(","title":"plain","description":null,"image_url":null,"author":null,"source":null,)"
            R"("project_id":null,"web_url":null,"format":"nbt","original_format":null}])");
}

// No call passes an original format, so any value found below was inferred from the other records
// with the same provider and project.
TEST_F(SchematicListing, InfersTheOriginalFormatFromOneServedSibling) {
    record(put("schematics/house.nbt"), "createmod", "house");
    record(put("schematics/house-converted-from-nbt.schem"), "createmod", "house");
    // Two served siblings: no inference for the nbt copy.
    record(put("schematics/tower.nbt"), "abfielder", "tower");
    record(put("schematics/tower.litematic"), "abfielder", "tower");
    record(put("schematics/tower.schem"), "abfielder", "tower");
    // An empty provider never infers.
    record(put("schematics/local.schem"), "", "house");
    record(put("schematics/local.nbt"), "", "house");

    const auto entries = list();
    // The project has one other file, house.nbt, which gives "nbt".
    EXPECT_EQ(find(entries, "house-converted-from-nbt.schem")->original_format, "nbt");
    EXPECT_EQ(find(entries, "house.nbt")->original_format, std::nullopt);
    EXPECT_EQ(find(entries, "tower.nbt")->original_format, std::nullopt);
    EXPECT_EQ(find(entries, "tower.schem")->original_format, std::nullopt);  // served itself
    EXPECT_EQ(find(entries, "local.schem")->original_format, std::nullopt);
}

// Supplies data_, the data directory under which the instance is created.
class SchematicsOfInstance : public testing::TempHome {};

TEST_F(SchematicsOfInstance, UnknownInstanceAndWorldEditFromMods) {
    CoreContext core;
    core.data_dir = data_;
    auto missing = schematics_of_instance(core, "nope");
    ASSERT_FALSE(missing);
    // An unknown id is an error that names the id, not an empty listing.
    EXPECT_EQ(missing.error().message(), "instance 'nope' was not found");

    Instance instance;
    instance.id = "builds";
    instance.name = "Builds";
    instance.minecraft_version = "1.20.1";
    // The instance has to exist before it is listed, since the lookup goes by its id.
    ASSERT_TRUE(create_instance(data_, instance));
    const fs::path game = data_ / "instances/builds/minecraft";
    // No mod rows are passed on this route: the jar in the mods folder is what brings in
    // WorldEdit's folder, and its name is enough, as the content is no real archive.
    test_kit::write_file(game / "mods/worldedit-mod-7.2.15.jar", "jar");
    test_kit::write_file(game / "config/worldedit/schematics/wall.schem", "s");
    auto listed = schematics_of_instance(core, "builds");
    ASSERT_TRUE(listed) << listed.error().message();
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_EQ(listed->front().title, "wall");
}

}  // namespace
}  // namespace vexora
