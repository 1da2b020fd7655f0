/*
 * Tests the world list of an instance: scanning the saves folder, the JSON of a row, sizes and
 * datapack counts, stars, icons and deletion. Each test builds its own saves folder in a temporary
 * directory, with a second tree beside it as the target of links. Two rules run through the tests:
 * a folder name or instance id that could lead out of its place is refused, and links are not
 * followed when sizes are summed or worlds deleted, although a world that is itself a link is
 * listed.
 */
#include "vexora-core/world/worlds.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "json/codec.hpp"
#include "nbt/writer.hpp"
#include "test_kit/files.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;

// Gives uncompressed NBT, which the reader takes as well as gzip. Just the name and time are set,
// so the other fields of a row show their defaults.
std::string level_dat(const std::string& name, std::int64_t last_played) {
    nbt::Compound data;
    data.add("LevelName", name);
    data.add("LastPlayed", last_played);
    nbt::Compound root;
    root.add("Data", data);
    return nbt::write_tree("", root).value();
}

std::vector<std::string> folders(const std::vector<WorldEntry>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.folder);
    return out;
}

class Worlds : public ::testing::Test {
protected:
    // The members below build on each other in their initializers, so their order matters: temp,
    // then data, then saves.
    test_kit::TempDir temp{"worlds"};
    fs::path data = temp.path() / "data";
    fs::path saves = data / "instances" / "inst" / "minecraft" / "saves";
    fs::path outside = temp.path() / "outside";

    void world(const std::string& folder, const std::string& level) {
        test_kit::write_file(saves / folder / "level.dat", level);
    }
};

TEST_F(Worlds, ScanFindsWorldsAndOrdersThem) {
    world("Hundred", level_dat("One Hundred", 100));
    world("TwoHundred", level_dat("", 200));
    world("Broken", "not nbt at all");
    world("Plain", level_dat("Plain", 0));
    fs::create_directories(saves / "NoLevel");
    test_kit::write_file(saves / "FileWorld", level_dat("x", 999));
    // The length 4 covers "bad" and the byte 0xFF, which makes the name invalid UTF-8. This world
    // and FileWorld carry the latest time, 999, so either would head the list if it were not
    // skipped.
    world(std::string("bad\xff", 4), level_dat("x", 999));
    // A world reached through a link is still a world.
    test_kit::write_file(outside / "Shared" / "level.dat", level_dat("Shared", 150));
    fs::create_directory_symlink(outside / "Shared", saves / "Linked");

    std::vector<WorldEntry> rows = scan_worlds(saves);

    // Worlds without a time keep the listing's order after the others.
    std::vector<std::string> zero;
    for (const auto& e : fs::directory_iterator(saves)) {
        std::string n = e.path().filename().string();
        if (n == "Broken" || n == "Plain") zero.push_back(n);
    }
    // Sorted by time, 200, 150 and 100; the linked world takes its place by the level.dat behind
    // the link.
    std::vector<std::string> expected{"TwoHundred", "Linked", "Hundred"};
    expected.insert(expected.end(), zero.begin(), zero.end());
    EXPECT_EQ(folders(rows), expected);

    // Looks a row up by folder, which has to be among the scanned ones, because the result of the
    // search is dereferenced directly.
    auto row = [&](const std::string& f) {
        return *std::find_if(rows.begin(), rows.end(),
                             [&](const WorldEntry& r) { return r.folder == f; });
    };
    EXPECT_EQ(row("TwoHundred").name, "TwoHundred");  // empty LevelName
    EXPECT_EQ(row("Hundred").name, "One Hundred");
    // A level.dat that cannot be read still makes a world, shown under its folder name with
    // default values. The size 14 is the length of "not nbt at all".
    WorldEntry broken = row("Broken");
    EXPECT_EQ(json::to_text(broken, json::Layout::Compact),
              R"({"folder":"Broken","name":"Broken","icon":false,"last_played":0,"game_mode":-1,)"
              R"("hardcore":false,"difficulty":-1,"version_name":null,"size_bytes":14,)"
              R"("datapack_count":0,"seed":null,"starred":false,"seed_text":null})");
}

TEST_F(Worlds, RowJsonCarriesTheSeedAsText) {
    // Below -2^53: a reader that decodes JSON numbers as doubles would get another seed.
    const std::int64_t seed = -4172144997902289642;
    nbt::Compound gen;
    gen.add("seed", seed);
    nbt::Compound data;
    data.add("LevelName", std::string("Seeded"));
    data.add("WorldGenSettings", gen);
    nbt::Compound root;
    root.add("Data", data);
    const std::string level = nbt::write_tree("", root).value();
    world("Seeded", level);

    std::vector<WorldEntry> rows = scan_worlds(saves);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].seed, seed);
    // The seed appears twice, as a number and as text, so a reader that would round the number can
    // use the text. level.dat is the only file here, so its length is the whole size.
    EXPECT_EQ(json::to_text(rows[0], json::Layout::Compact),
              R"({"folder":"Seeded","name":"Seeded","icon":false,"last_played":0,"game_mode":-1,)"
              R"("hardcore":false,"difficulty":-1,"version_name":null,"size_bytes":)" +
                  std::to_string(level.size()) +
                  R"(,"datapack_count":0,"seed":-4172144997902289642,"starred":false,)"
                  R"("seed_text":"-4172144997902289642"})");
}

TEST_F(Worlds, RowCountsDatapacksIconAndSize) {
    std::string level = level_dat("W", 1);
    world("W", level);
    fs::path w = saves / "W";
    test_kit::write_file(w / "icon.png", "png");
    // Together with the folder c these make four entries in datapacks, of which three are counted.
    // The size below does include all three 5-byte files.
    for (const char* name : {"a.zip", "b.zip.disabled", ".DS_Store"})
        test_kit::write_file(w / "datapacks" / name, "12345");
    fs::create_directories(w / "datapacks" / "c");
    test_kit::write_file(w / "region" / "deep" / "r.0.0.mca", std::string(1000, 'r'));
    test_kit::write_file(outside / "big" / "huge.bin", std::string(100000, 'x'));
    // The links lead to 100000 bytes outside the world, so following either one would show clearly
    // in the size.
    fs::create_directory_symlink(outside / "big", w / "linked-folder");
    fs::create_symlink(outside / "big" / "huge.bin", w / "linked-file");

    std::vector<WorldEntry> rows = scan_worlds(saves);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].icon);
    EXPECT_EQ(rows[0].datapack_count, 3u);
    // level.dat, 3 bytes of icon, three files of 5 bytes in datapacks and the region file two
    // folders down.
    EXPECT_EQ(rows[0].size_bytes, level.size() + 3 + 3 * 5 + 1000);
    EXPECT_EQ(directory_size(w), rows[0].size_bytes);
    EXPECT_EQ(directory_size(temp.path() / "missing"), 0u);
}

TEST_F(Worlds, ListMarksExactStarsWithoutReordering) {
    world("Old", level_dat("Old", 100));
    world("New", level_dat("New", 200));
    world("case", level_dat("case", 50));
    // "Case" differs from the folder "case" in its first letter, so that world must stay
    // unstarred.
    test_kit::write_file(data / "instances" / "inst" / "stars.json",
                         R"({"worlds":["Old","Case"],"servers":[],"screenshots":[]})");
    std::vector<WorldEntry> rows = list_worlds(data, "inst");
    // The order is by time alone: the starred Old remains behind the newer New, unlike in the
    // screenshot gallery.
    ASSERT_EQ(folders(rows), (std::vector<std::string>{"New", "Old", "case"}));
    EXPECT_FALSE(rows[0].starred);
    EXPECT_TRUE(rows[1].starred);
    EXPECT_FALSE(rows[2].starred);

    EXPECT_TRUE(list_worlds(data, "nobody").empty());
    EXPECT_TRUE(list_worlds(data, "..").empty());
}

TEST(SafeFileName, Table) {
    struct Row {
        std::string name;
        bool safe;
    };
    // Refused are the empty name, a single dot, two dots in a row anywhere, both kinds of slash
    // and a NUL. A leading dot or a colon is accepted. The row with the NUL passes its length, as
    // the string would otherwise end after "a".
    const Row rows[] = {
        {"My World", true}, {"world.1", true},
        {"a.b.c", true},    {"C:drive", true},
        {".hidden", true},  {"", false},
        {".", false},       {"..", false},
        {"...a", false},    {"a..b", false},
        {"a/b", false},     {"a\\b", false},
        {"../x", false},    {std::string("a\0b", 3), false},
    };
    for (const Row& r : rows) EXPECT_EQ(is_safe_file_name(r.name), r.safe) << r.name;
}

TEST_F(Worlds, IconPathOrNull) {
    world("W", level_dat("W", 1));
    test_kit::write_file(saves / "W" / "icon.png", "png");
    world("NoIcon", level_dat("N", 1));
    EXPECT_EQ(world_icon(data, "inst", "W"), (saves / "W" / "icon.png").string());
    // A refused name, a world without an icon and a missing world all give the same empty result,
    // so a caller cannot tell them apart.
    for (std::string bad : {"../x", "a/b", "a\\b", "", ".", "NoIcon", "Missing"}) {
        EXPECT_EQ(world_icon(data, "inst", bad), std::nullopt) << bad;
    }
    EXPECT_EQ(world_icon(data, "../inst", "W"), std::nullopt);
}

TEST_F(Worlds, DeleteRefusesUnsafeNamesAndRemovesNothing) {
    world("a", level_dat("a", 1));
    // Makes a/b a real folder with a file in it, so a deletion that accepted that name would have
    // something to remove and the check after the loop would notice.
    test_kit::write_file(saves / "a" / "b" / "level.dat", "x");
    for (std::string bad : {"../x", "a/b", "a\\b", "", ".", "..", "..."}) {
        auto r = delete_world(data, "inst", bad);
        ASSERT_FALSE(r.has_value()) << bad;
        EXPECT_EQ(r.error().message(), "modpack error: invalid world folder");
    }
    EXPECT_TRUE(fs::exists(saves / "a" / "b" / "level.dat"));
    auto refused = delete_world(data, "a/b", "a");
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().message(), "instance 'a/b' was not found");
}

// Deletes one world that contains a link and one that is a link. In both cases the link goes and
// its target outside stays.
TEST_F(Worlds, DeleteRemovesFolderButNeverFollowsLinks) {
    test_kit::write_file(outside / "keep" / "precious.txt", "keep");
    test_kit::write_file(outside / "SharedWorld" / "level.dat", "shared");
    world("Gone", level_dat("Gone", 1));
    fs::create_directory_symlink(outside / "keep", saves / "Gone" / "link");
    fs::create_directory_symlink(outside / "SharedWorld", saves / "Shared");
    test_kit::write_file(saves / "file.txt", "a file, not a world");

    EXPECT_TRUE(delete_world(data, "inst", "Gone").has_value());
    EXPECT_FALSE(fs::exists(saves / "Gone"));
    EXPECT_TRUE(fs::exists(outside / "keep" / "precious.txt"));

    EXPECT_TRUE(delete_world(data, "inst", "Shared").has_value());
    EXPECT_FALSE(fs::is_symlink(saves / "Shared"));
    EXPECT_TRUE(fs::exists(outside / "SharedWorld" / "level.dat"));

    // A plain file, a missing world and a missing instance all count as success, and the file is
    // left in place. Success therefore does not prove that anything was removed.
    EXPECT_TRUE(delete_world(data, "inst", "file.txt").has_value());
    EXPECT_TRUE(fs::exists(saves / "file.txt"));
    EXPECT_TRUE(delete_world(data, "inst", "Missing").has_value());
    EXPECT_TRUE(delete_world(data, "nobody", "Missing").has_value());
}

TEST_F(Worlds, DeleteFailureNamesTheWorld) {
    world("Locked", level_dat("L", 1));
    // As a mount point inside the world would, for root too.
    const RemoveTree busy = [](const fs::path&, std::error_code& error) {
        error = std::make_error_code(std::errc::device_or_resource_busy);
    };
    auto r = delete_world(data, "inst", "Locked", busy);
    ASSERT_FALSE(r.has_value());
    // The message names the world's full path, followed by the system's text and error number; 16
    // is EBUSY on Linux.
    EXPECT_EQ(r.error().message(), "i/o error on " + (saves / "Locked").string() +
                                       ": Device or resource busy (os error 16)");
}

}  // namespace
}  // namespace vexora
