// Stars, backups, exports and screenshots through `vexora-harness dispatch`: toggle_star marking
// a world in list_worlds, backup_world and list_world_backups, export_world counting instead of
// replacing, and the screenshot list and deletion with their answer forms.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "modpack_kit.hpp"
#include "test_kit/files.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Json = Dispatch::Json;

// An empty root compound: enough for a folder to count as a world.
const std::string kEmptyLevelDat("\x0a\x00\x00\x00", 4);

class WorldFiles : public ModpackFixture {
protected:
    fs::path saves(const std::string& id) const { return game_dir(id) / "saves"; }
    // The path climbs two levels from the data folder, so a data folder at T/a/b gives
    // T/home/Downloads. The export test relies on the program under test resolving its downloads
    // folder to this same place.
    fs::path downloads() const {
        return data_dir().parent_path().parent_path() / "home" / "Downloads";
    }
};

TEST_F(WorldFiles, StarringAWorldShowsInTheWorldList) {
    std::string id = make_instance("Stars");
    // This level.dat holds no world name, so the folder name is what identifies the world, and it
    // is also the key the star is stored under.
    test_kit::write_file(saves(id) / "My World" / "level.dat", kEmptyLevelDat);

    Json args = {{"instanceId", id}, {"kind", "world"}, {"key", "My World"}};
    // The answer is the state after the toggle, not a plain success flag: the first call gives
    // true, and the same arguments sent again below give false.
    EXPECT_EQ(dispatch().ok("toggle_star", args), Json(true));
    Json worlds = dispatch().ok("list_worlds", {{"instanceId", id}});
    ASSERT_EQ(worlds.size(), 1u) << worlds.dump();
    EXPECT_EQ(worlds[0]["folder"], "My World");
    EXPECT_EQ(worlds[0]["starred"], true);

    EXPECT_EQ(dispatch().ok("toggle_star", args), Json(false));
    EXPECT_EQ(dispatch().ok("list_worlds", {{"instanceId", id}})[0]["starred"], false);

    // The kind must match exactly, and the message repeats the refused word as it was sent.
    Json bad =
        dispatch().call("toggle_star", {{"instanceId", id}, {"kind", "Worlds"}, {"key", "k"}});
    EXPECT_EQ(bad.value("err", ""), "modpack error: unknown star kind: Worlds") << bad.dump();
    // A missing argument is reported under the command's name, in another form than the error
    // above. Just the start is compared, which leaves the rest of the wording free.
    Json missing = dispatch().call("toggle_star", {{"instanceId", id}, {"kind", "world"}});
    EXPECT_TRUE(
        missing.value("err", "").starts_with("invalid args `key` for command `toggle_star`"))
        << missing.dump();
}

TEST_F(WorldFiles, BackupIsListedAndHoldsTheWorld) {
    std::string id = make_instance("Backups");
    test_kit::write_file(saves(id) / "New World" / "level.dat", kEmptyLevelDat);

    // Before the first backup the answer is an empty array, not an error.
    EXPECT_EQ(dispatch().ok("list_world_backups", {{"instanceId", id}}), Json::array());
    Json name = dispatch().ok("backup_world", {{"instanceId", id}, {"world", "New World"}});
    ASSERT_TRUE(name.is_string()) << name.dump();
    // The time of the backup can't be known here, so the pattern fixes just the shape: folder
    // name, underscore, then digit groups. regex_match must cover the whole name, so a path in
    // front of it would fail.
    EXPECT_TRUE(std::regex_match(name.get<std::string>(),
                                 std::regex(R"(New World_\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.zip)")))
        << name;
    std::string zip = test_kit::contents(game_dir(id) / "backups" / name.get<std::string>());
    // These four bytes mark a record of a ZIP's central directory, which follows the entries, so
    // finding them shows the archive was written through to its directory. Entry names are stored
    // uncompressed, which is why a plain search finds the path below.
    EXPECT_NE(zip.find(std::string("PK\x01\x02", 4)), std::string::npos);
    EXPECT_NE(zip.find("New World/level.dat"), std::string::npos);

    Json rows = dispatch().ok("list_world_backups", {{"instanceId", id}});
    ASSERT_EQ(rows.size(), 1u) << rows.dump();
    EXPECT_EQ(rows[0]["filename"], name);
    EXPECT_EQ(rows[0]["size_bytes"], zip.size());
    EXPECT_GT(rows[0]["modified"].get<std::int64_t>(), 0);
    // The expected names are not in alphabetical order, so this pins the order of the fields in
    // the answer as well as their set. It needs a Json type that keeps insertion order.
    std::vector<std::string> keys;
    for (const auto& [key, value] : rows[0].items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"filename", "size_bytes", "modified"}));

    // A name with a slash is refused as a name, while "Nope" below is well formed and fails
    // because no such world exists. The two cases keep separate messages.
    Json refused = dispatch().call("backup_world", {{"instanceId", id}, {"world", "a/b"}});
    EXPECT_EQ(refused.value("err", ""), "modpack error: invalid world folder") << refused.dump();
    Json missing = dispatch().call("export_world", {{"instanceId", id}, {"world", "Nope"}});
    EXPECT_EQ(missing.value("err", ""), "modpack error: world not found") << missing.dump();
}

TEST_F(WorldFiles, ExportCountsRatherThanReplacing) {
    std::string id = make_instance("Export");
    test_kit::write_file(saves(id) / "New World (2)" / "level.dat", kEmptyLevelDat);
    fs::create_directories(downloads());
    // This takes the name the export would use first. In "New World (2)" each space and the
    // opening parenthesis become a hyphen and the closing one leaves nothing, giving
    // "New-World--2".
    test_kit::write_file(downloads() / "New-World--2.zip", "the user's own file");

    Json args = {{"instanceId", id}, {"world", "New World (2)"}};
    // The plain name is taken, so the first export gets (1), and the second, finding that one too,
    // gets (2). The order of these two calls matters.
    EXPECT_EQ(dispatch().ok("export_world", args), (downloads() / "New-World--2 (1).zip").string());
    EXPECT_EQ(dispatch().ok("export_world", args), (downloads() / "New-World--2 (2).zip").string());
    EXPECT_EQ(test_kit::contents(downloads() / "New-World--2.zip"), "the user's own file");
    // Only the archive's file name is simplified; the entries inside keep the world's real folder
    // name.
    EXPECT_NE(
        test_kit::contents(downloads() / "New-World--2 (1).zip").find("New World (2)/level.dat"),
        std::string::npos);
}

TEST_F(WorldFiles, ScreenshotsAreListedAndDeleted) {
    std::string id = make_instance("Shots");
    test_kit::write_file(game_dir(id) / "screenshots" / "a.png", "png");
    test_kit::write_file(game_dir(id) / "screenshots" / "b.txt", "text");
    EXPECT_EQ(dispatch().ok("toggle_star",
                            {{"instanceId", id}, {"kind", "screenshot"}, {"key", "a.png"}}),
              Json(true));

    // No instance is passed, so each row has to say which instance it belongs to. The single row
    // also shows that b.txt in the same folder is left out.
    Json list = dispatch().ok("list_screenshots");
    ASSERT_EQ(list.size(), 1u) << list.dump();
    // Comparing the dumped text checks field order too. The modified time is copied from the
    // answer itself, so its value is not tested; the size 3 is the length of "png".
    EXPECT_EQ(list[0].dump(), Json({{"name", "a.png"},
                                    {"path", (game_dir(id) / "screenshots" / "a.png").string()},
                                    {"modified", list[0]["modified"]},
                                    {"size", 3},
                                    {"instance", id},
                                    {"starred", true}})
                                  .dump());

    EXPECT_EQ(dispatch().ok("delete_screenshot", {{"instanceId", id}, {"name", "a.png"}}), Json());
    EXPECT_EQ(dispatch().ok("list_screenshots"), Json::array());
    // The file is already gone, so the system's own error text comes through, without the "modpack
    // error" prefix seen in the world commands.
    Json again = dispatch().call("delete_screenshot", {{"instanceId", id}, {"name", "a.png"}});
    EXPECT_EQ(again.value("err", ""), "No such file or directory (os error 2)") << again.dump();
    Json bad = dispatch().call("delete_screenshot", {{"instanceId", id}, {"name", "../a.png"}});
    EXPECT_EQ(bad.value("err", ""), "invalid screenshot name") << bad.dump();
}

}  // namespace
}  // namespace e2e
