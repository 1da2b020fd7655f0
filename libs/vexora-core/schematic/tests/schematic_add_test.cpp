// Adding schematic files to an instance on real folders: names, copies, conversions, the index,
// and adds running at the same time.
#include "vexora-core/schematic/schematic_add.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "../../schematic_convert/tests/schematic_trees.hpp"
#include "nbt/writer.hpp"
#include "test_kit/files.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/schematic/schematic_index.hpp"
#include "vexora-core/testing/temp_home.hpp"

namespace vexora {
namespace {

using schematic_trees::stone_structure;

namespace fs = std::filesystem;

// The name is built from the source's stem: the last extension goes, then one trailing
// "-converted-from-..." part, and the new suffix is added with both formats in lower case.
TEST(SchematicNaming, ConvertedFileName) {
    struct Case {
        const char* source;
        const char* from;
        const char* to;
        const char* want;
    };
    // The rows pin the edges. "old.house.schem" loses just its last extension, and a chain of two
    // conversions loses just the last one. A stem that consists wholly of the suffix is kept, as
    // removing it would leave no name, and a path without a file name falls back to "schematic".
    const Case cases[] = {
        {"/x/house.schem", "schem", "nbt", "house-converted-from-schem.nbt"},
        {"/x/house-converted-from-schem.nbt", "nbt", "litematic",
         "house-converted-from-nbt.litematic"},
        {"/x/old.house.schem", "SCHEM", "NBT", "old.house-converted-from-schem.nbt"},
        {"/x/-converted-from-x.nbt", "nbt", "schem", "-converted-from-x-converted-from-nbt.schem"},
        {"/x/a-converted-from-b-converted-from-c.nbt", "nbt", "schem",
         "a-converted-from-b-converted-from-nbt.schem"},
        {"/x/blueprint", "nbt", "schem", "blueprint-converted-from-nbt.schem"},
        {"/x/", "nbt", "schem", "schematic-converted-from-nbt.schem"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(converted_file_name(c.source, c.from, c.to), c.want) << c.source;
}

// A free path comes back unchanged; a taken one gets a number, starting at 2, placed before the
// extension.
TEST(SchematicNaming, UniquePathCountsPastTakenNames) {
    test_kit::TempDir dir;
    const fs::path wanted = dir.path() / "old.house-converted-from-schem.nbt";
    EXPECT_EQ(unique_schematic_path(wanted), wanted);
    test_kit::write_file(wanted, "1");
    EXPECT_EQ(unique_schematic_path(wanted), dir.path() / "old.house-converted-from-schem-2.nbt");
    // A dangling link is something.
    fs::create_symlink("nowhere", dir.path() / "old.house-converted-from-schem-2.nbt");
    EXPECT_EQ(unique_schematic_path(wanted), dir.path() / "old.house-converted-from-schem-3.nbt");
    // Without an extension the number simply goes at the end.
    test_kit::write_file(dir.path() / "blueprint", "1");
    EXPECT_EQ(unique_schematic_path(dir.path() / "blueprint"), dir.path() / "blueprint-2");
}

// Characters that are awkward in file names are replaced, but a forward slash is refused outright.
TEST(SchematicNaming, StoredNamesPassTheCheckedJoin) {
    // The length 11 is passed because the text contains a NUL, at which a plain C string would
    // end. The colon, the backslash and the NUL each become an underscore.
    EXPECT_EQ(schematic_destination("/f", std::string("a:b\\c\0d.nbt", 11)).value(),
              fs::path("/f/a_b_c_d.nbt"));
    EXPECT_EQ(schematic_destination("/f", "").value(), fs::path("/f/schematic"));
    EXPECT_FALSE(schematic_destination("/f", "a/b.nbt"));
}

// Gives each test a fresh home with one instance, "builds", and helpers that derive every path
// from it. Source files are put under root_ / "picked", outside the instance, so that listing its
// folders shows just what an add has stored.
class SchematicAdd : public testing::TempHome {
protected:
    void SetUp() override {
        TempHome::SetUp();
        // The adds find the instance through core_, so it must point at the same data folder that
        // create_instance writes to below.
        core_.data_dir = data_;
        Instance instance;
        instance.id = "builds";
        instance.name = "Builds";
        instance.minecraft_version = "1.20.1";
        ASSERT_TRUE(create_instance(data_, instance));
    }
    fs::path game() const { return data_ / "instances/builds/minecraft"; }
    fs::path folder() const { return game() / "schematics"; }
    fs::path index() const { return data_ / "instances/builds/schematics.json"; }
    // Writes the file and returns its path; a second call with the same name overwrites the first
    // file.
    fs::path source(const std::string& name, const std::string& bytes = "bytes") {
        test_kit::write_file(root_ / "picked" / name, bytes);
        return root_ / "picked" / name;
    }
    // Shortens the common call: instance "builds", no progress callback, and no detail lookup
    // unless one is given. The token is taken from cancel_ at the time of the call, so a test may
    // replace cancel_ between adds.
    CoreResult<std::string> add(const fs::path& from, std::optional<std::string> target,
                                std::optional<std::string> provider = std::nullopt,
                                std::optional<std::string> project = std::nullopt,
                                const SchematicDetailLookup& detail = {}) {
        return add_schematic_file(core_, "builds", from, target, provider, project,
                                  cancel_.get_token(), {}, detail);
    }
    std::set<std::string> files(const fs::path& dir) const {
        std::set<std::string> out;
        // With an error code, a folder that doesn't exist yields an empty set instead of an
        // exception. An empty result therefore doesn't show that the folder is there.
        std::error_code code;
        for (const auto& e : fs::directory_iterator(dir, code))
            out.insert(e.path().filename().string());
        return out;
    }
    InstalledMetadata entry(const std::string& key) const {
        // The index is read from disk on every call, so the tests see what was really saved.
        const InstalledIndex read = read_installed_index(index());
        auto found = read.entries.find(key);
        // ASSERT_NE can't be used in a function that returns a value, so a missing key is reported
        // here and a default record is returned below.
        EXPECT_NE(found, read.entries.end()) << key;
        return found == read.entries.end() ? InstalledMetadata{} : found->second;
    }

    CoreContext core_;
    runtime::StopSource cancel_;
};

TEST_F(SchematicAdd, SameFormatReplacesTheFileAndForgetsItsRecords) {
    // With this jar among the mods, a .schem file is expected in WorldEdit's own folder instead of
    // the instance's schematics folder.
    test_kit::write_file(game() / "mods/worldedit-7.2.jar", "jar");
    const fs::path we = game() / "config/worldedit/schematics";
    test_kit::write_file(we / "Castle.schem", "old");
    // Records the old file under a provider, so that the empty index checked below shows the add
    // removed something.
    ASSERT_TRUE(record_installed_schematic(*core_.record_locks, index(), we / "Castle.schem",
                                           "abfielder", "c", "schem", std::nullopt, std::nullopt));

    // The upper-case extension is stored as "schem", so the new file lands on the existing
    // Castle.schem. No "-2" name is made, because an add without conversion replaces.
    auto stored = add(source("Castle.SCHEM", "new"), std::nullopt);
    ASSERT_TRUE(stored) << stored.error().message();
    EXPECT_EQ(*stored, (we / "Castle.schem").string());
    EXPECT_EQ(test_kit::contents(we / "Castle.schem"), "new");
    EXPECT_EQ(files(we), (std::set<std::string>{"Castle.schem"}));
    EXPECT_TRUE(read_installed_index(index()).entries.empty());

    // A name without an extension is "nbt" and gets it appended.
    auto plain = add(source("blueprint"), std::nullopt);
    ASSERT_TRUE(plain) << plain.error().message();
    EXPECT_EQ(*plain, (folder() / "blueprint.nbt").string());
}

// Here source and destination are one file, so replacing it could destroy it. The record must
// survive too, although the add names no provider, which in the previous test caused the record to
// be dropped.
TEST_F(SchematicAdd, StoringAFileOntoItselfKeepsFileAndRecords) {
    const fs::path own = folder() / "house.nbt";
    test_kit::write_file(own, "mine");
    ASSERT_TRUE(record_installed_schematic(*core_.record_locks, index(), own, "createmod", "house",
                                           "nbt", std::nullopt, std::nullopt));
    // The raw text of the index is kept, so even a rewrite with altered formatting would be
    // noticed.
    const std::string before = test_kit::contents(index());

    // "NBT" differs from the file's extension in case alone and must not start a conversion.
    auto stored = add(own, "NBT");
    ASSERT_TRUE(stored) << stored.error().message();
    EXPECT_EQ(*stored, own.string());
    EXPECT_EQ(test_kit::contents(own), "mine");
    EXPECT_EQ(test_kit::contents(index()), before);
    EXPECT_EQ(files(folder()), (std::set<std::string>{"house.nbt"}));
}

TEST_F(SchematicAdd, ConversionTakesAFreeNameAndRecordsTheOriginalFormat) {
    const fs::path from = source("house.nbt", stone_structure());
    std::vector<std::uint64_t> seen;
    // Called directly because the add helper passes an empty progress callback.
    auto first = add_schematic_file(core_, "builds", from, "schem", std::nullopt, std::nullopt,
                                    cancel_.get_token(),
                                    [&](const runtime::Progress& p) { seen.push_back(p.current); });
    ASSERT_TRUE(first) << first.error().message();
    EXPECT_EQ(*first, (folder() / "house-converted-from-nbt.schem").string());
    // The exact sequence is checked, so a step that is added, dropped or reported twice fails the
    // test.
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{0, 50, 90, 100}));
    const std::string written = test_kit::contents(folder() / "house-converted-from-nbt.schem");
    ASSERT_GE(written.size(), 2u);
    // These two bytes open every gzip stream, which shows that the converted file was compressed.
    EXPECT_EQ(written.substr(0, 2), "\x1f\x8b");

    // Converting the same source again must take a new name and, as checked below, leave the first
    // result's bytes alone.
    auto second = add(from, "schem");
    ASSERT_TRUE(second) << second.error().message();
    EXPECT_EQ(*second, (folder() / "house-converted-from-nbt-2.schem").string());
    EXPECT_EQ(test_kit::contents(folder() / "house-converted-from-nbt.schem"), written);

    // A conversion is recorded even without a provider, with empty provider and project, so that
    // the original format isn't lost.
    const InstalledMetadata record = entry("house-converted-from-nbt-2.schem");
    EXPECT_EQ(record.provider, "");
    EXPECT_EQ(record.project_id, "");
    EXPECT_EQ(record.format, "schem");
    EXPECT_EQ(record.original_format, "nbt");
    // The title comes from the stored file's stem with its hyphens turned into spaces, including
    // the number that made the name free.
    EXPECT_EQ(record.title, "house converted from nbt 2");
    // *second is the full path, so the index must hold the same record under both the file name
    // and the path.
    EXPECT_EQ(entry(*second), record);
}

// The first add has a lookup that finds nothing, the second one that returns a detail; both must
// succeed and be recorded.
TEST_F(SchematicAdd, ProviderRecordsTakeTheDetailWhenOneIsThere) {
    auto unreachable =
        add(source("tower.nbt"), std::nullopt, "createmod", "tower",
            [](std::string_view, std::string_view) { return std::optional<SchematicDetail>{}; });
    ASSERT_TRUE(unreachable) << unreachable.error().message();
    InstalledMetadata record = entry("tower.nbt");
    EXPECT_EQ(record.provider, "createmod");
    EXPECT_EQ(record.project_id, "tower");
    // Without a detail the title falls back to the file's stem, and the description and web
    // address stay unset.
    EXPECT_EQ(record.title, "tower");
    EXPECT_EQ(record.description, std::nullopt);
    EXPECT_EQ(record.web_url, std::nullopt);

    std::string asked;
    auto fetched = add(source("wall.litematic"), std::nullopt, "abfielder", "w1",
                       [&](std::string_view provider, std::string_view project) {
                           // Keeps the arguments, so the test can show that the lookup is asked
                           // about the provider and project given to the add.
                           asked = std::string(provider) + "/" + std::string(project);
                           SchematicDetail detail;
                           detail.title = "Great Wall";
                           detail.excerpt = "Long.";
                           detail.web_url = "https://example.invalid/w1";
                           return std::optional(detail);
                       });
    ASSERT_TRUE(fetched) << fetched.error().message();
    EXPECT_EQ(asked, "abfielder/w1");
    record = entry("wall.litematic");
    EXPECT_EQ(record.title, "Great Wall");
    EXPECT_EQ(record.description, "Long.");
    EXPECT_EQ(record.web_url, "https://example.invalid/w1");
    // Nothing was converted, so there is no original format to record.
    EXPECT_EQ(record.original_format, std::nullopt);
}

TEST_F(SchematicAdd, FailuresLeaveNothingBehind) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* target;
        bool cancelled;
        const char* message;
    };
    // The first row's bytes aren't NBT, yet its message is about the format pair, so an
    // unsupported conversion is reported ahead of any parse error. An empty message means that
    // just the kind of error is checked.
    const Case cases[] = {
        {"house.nbt", "bytes", "mcstructure", false,
         "modpack error: conversion from .nbt to .mcstructure is not supported"},
        {"house.nbt", "not nbt", "schem", false, ""},
        {"house.nbt", stone_structure(), "schem", true, "the operation was cancelled"},
    };
    for (const auto& c : cases) {
        // A stop request can't be withdrawn, so each row starts with a new source; otherwise one
        // cancelled row would affect those after it.
        cancel_ = runtime::StopSource{};
        if (c.cancelled) cancel_.request_stop();
        auto stored = add(source(c.name, c.bytes), c.target);
        ASSERT_FALSE(stored) << c.target;
        if (*c.message != '\0') {
            EXPECT_EQ(stored.error().message(), c.message);
        }
        EXPECT_TRUE(
            stored.error().is(c.cancelled ? CoreError::Kind::Cancelled : CoreError::Kind::Modpack));
        // The destination folder is created even when the add fails; what must be absent is any
        // file in it, partial ones included, and the index.
        EXPECT_TRUE(fs::is_directory(folder()));
        EXPECT_TRUE(files(folder()).empty()) << c.target;
        EXPECT_FALSE(fs::exists(index()));
    }
}

TEST_F(SchematicAdd, ErrorsNameThePathWhoseStepFailed) {
    auto unknown = add_schematic_file(core_, "nope", source("a.nbt"), std::nullopt, std::nullopt,
                                      std::nullopt, cancel_.get_token(), {});
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error().message(), "instance 'nope' was not found");

    // "nbt" takes the plain copy and "schem" the conversion; both must blame the source path when
    // it can't be read.
    for (const char* target : {"nbt", "schem"}) {
        auto missing = add(root_ / "picked/missing.nbt", target);
        ASSERT_FALSE(missing) << target;
        EXPECT_TRUE(missing.error().is(CoreError::Kind::Io));
        EXPECT_EQ(missing.error().path(), root_ / "picked/missing.nbt") << target;
    }

    // A regular file stands where a parent folder is needed, so creating blocked/sub fails and the
    // error must carry that folder's path, not the source's.
    test_kit::write_file(game() / "blocked", "file");
    ASSERT_TRUE(modify_instance(data_, "builds",
                                [](Instance& i) { i.schematic_folders["nbt"] = "blocked/sub"; }));
    auto blocked = add(source("a.nbt"), std::nullopt);
    ASSERT_FALSE(blocked);
    EXPECT_EQ(blocked.error().path(), game() / "blocked/sub");
}

// Runs four imports with different names beside four conversions of one source, so the adds
// compete both for the shared index and for the same converted name.
TEST_F(SchematicAdd, ConcurrentAddsAreAllRecordedAndNamedApart) {
    constexpr int kEach = 4;
    const fs::path from = source("house.nbt", stone_structure());
    std::vector<fs::path> picked;
    for (int i = 0; i < kEach; ++i) picked.push_back(source("p" + std::to_string(i) + ".nbt"));

    // Sized before the threads start: every thread assigns its own element, so the vectors need no
    // lock and never reallocate.
    std::vector<CoreResult<std::string>> imported(kEach, std::string()),
        converted(kEach, std::string());
    {
        // The jthreads join when this vector leaves the inner scope, so all the results are
        // complete before they are read below.
        std::vector<std::jthread> threads;
        for (int i = 0; i < kEach; ++i) {
            // i is captured by value because the loop changes it while the threads run.
            threads.emplace_back(
                [&, i] { imported[i] = add(picked[i], std::nullopt, "createmod", "p"); });
            threads.emplace_back([&, i] { converted[i] = add(from, "schem"); });
        }
    }
    std::set<std::string> names;
    for (int i = 0; i < kEach; ++i) {
        ASSERT_TRUE(imported[i]) << imported[i].error().message();
        ASSERT_TRUE(converted[i]) << converted[i].error().message();
        names.insert(*converted[i]);
        // Had one add overwritten another's update to the index, some of these entries would be
        // missing.
        EXPECT_EQ(entry("p" + std::to_string(i) + ".nbt").provider, "createmod");
        EXPECT_EQ(entry(*converted[i]).original_format, "nbt");
    }
    // Two conversions that claimed the same free name would collapse in the set and leave fewer
    // than four.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kEach));
    // Every file is a finished one: no temporary is left.
    EXPECT_EQ(files(folder()).size(), static_cast<std::size_t>(2 * kEach));
}

}  // namespace
}  // namespace vexora
