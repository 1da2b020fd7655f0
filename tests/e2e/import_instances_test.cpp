// Finding and importing the instances of the other launchers through `vexora-harness dispatch`:
// their folders and an SQLite database built beside the data folder, in the sandbox's
// XDG_DATA_HOME.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "modpack_kit.hpp"
#include "test_kit/files.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Json = Dispatch::Json;
using test_kit::write_file;

// Lays out what the other launchers would have left on disk. Both source folders hang off the
// parent of the data folder, so a test has to write them before it asks the harness to scan or
// import.
class ImportInstances : public ModpackFixture {
protected:
    fs::path roaming() const { return data_dir().parent_path(); }
    fs::path prism() const { return roaming() / "PrismLauncher"; }
    fs::path app() const { return roaming() / "ModrinthApp"; }

    // A Prism Launcher instance folder with its two files.
    fs::path prism_instance(const std::string& folder, const std::string& cfg,
                            const std::string& pack = "{}") {
        const fs::path dir = prism() / "instances" / folder;
        // `cfg` holds whole lines, each with its own newline, and lands under the section header.
        // The default pack, an empty object, names no components.
        write_file(dir / "instance.cfg", "[General]\n" + cfg);
        write_file(dir / "mmc-pack.json", pack);
        return dir;
    }
    // Runs any number of statements in one call, creating app.db on first use. A failed ASSERT
    // leaves only this helper; the calling test goes on.
    void sql(const std::string& statements) {
        fs::create_directories(app());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((app() / "app.db").c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        const int rc = sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &error);
        // Copied before sqlite3_free() releases the text; the pointer stays null on success. The
        // result is asserted last, so that a failing statement still frees the message and closes
        // the database.
        const std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << message;
    }
    // Every path below the folder, relative, sorted.
    static std::vector<std::string> tree(const fs::path& root) {
        std::vector<std::string> out;
        // Folders are listed as well as files, so an empty folder left by a copy shows up too.
        for (auto it = fs::recursive_directory_iterator(root);
             it != fs::recursive_directory_iterator(); ++it)
            out.push_back(fs::relative(it->path(), root).string());
        // Directory order is unspecified. Sorting is by byte, so expected lists put "config/Logs"
        // before "config/mod" and "mods/.index" before "mods/both.jar".
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(ImportInstances, PrismInstanceScannedAndImported) {
    const fs::path dir =
        prism_instance("Pack One", "name=Pack One\n",
                       R"({"components": [{"uid": "net.minecraft", "version": "1.20.1"},
                           {"uid": "net.fabricmc.fabric-loader", "version": "0.15.11"}]})");
    write_file(dir / ".minecraft" / "options.txt", "fov:90");
    write_file(dir / ".minecraft" / "mods" / "a.jar", "jar");
    write_file(dir / ".minecraft" / "logs" / "latest.log", "log");

    const Json scan = dispatch().ok("scan_importable");
    ASSERT_EQ(scan.size(), 1u) << scan.dump();
    // The JSON type keeps keys in insertion order, so comparing the text also pins the order of
    // the fields and that absent values are sent as null.
    EXPECT_EQ(scan[0].dump(), Json({{"source", "prism"},
                                    {"key", "Pack One"},
                                    {"name", "Pack One"},
                                    {"minecraft", "1.20.1"},
                                    {"loader", "fabric"},
                                    {"loader_version", "0.15.11"},
                                    {"group", nullptr},
                                    {"icon", nullptr},
                                    {"path", dir.string()},
                                    {"notes", nullptr},
                                    {"pack_provider", nullptr},
                                    {"pack_id", nullptr},
                                    {"pack_version", nullptr}})
                                  .dump());

    // A key is the scan's `source` and `key` joined by a colon, here "prism" and "Pack One".
    const Json created = dispatch().ok("import_external", {{"keys", {"prism:Pack One"}}});
    ASSERT_EQ(created.size(), 1u) << created.dump();
    const std::string id = created[0]["id"];
    EXPECT_EQ(id, "pack-one");
    EXPECT_EQ(created[0]["name"], "Pack One");
    EXPECT_EQ(created[0]["loader"], "fabric");
    EXPECT_EQ(created[0]["loader_version"], Json({{"channel", "exact"}, {"value", "0.15.11"}}));
    EXPECT_EQ(created[0]["icon"], "builtin:box");
    // The content of .minecraft becomes the root of the game folder, and its logs folder is left
    // behind.
    EXPECT_EQ(tree(game_dir(id)), (std::vector<std::string>{"mods", "mods/a.jar", "options.txt"}));
    EXPECT_EQ(test_kit::contents(game_dir(id) / "options.txt"), "fov:90");
    EXPECT_EQ(read_instance_json(id), created[0]);
    EXPECT_TRUE(fs::exists(dir / ".minecraft" / "logs" / "latest.log"));  // the source stays
    EXPECT_FALSE(fs::exists(data_dir() / "settings.json"));               // no group, no folder
}

TEST_F(ImportInstances, BatchWithGroupsCountersAndIdentities) {
    // This folder exists before the import. The Modrinth group "my mods" must reuse it, while
    // Prism's "My Mods" differs in case and gets a folder of its own.
    write_settings({{"instance_folders", {{{"id", "f-x"}, {"name", "my mods"}}}}});
    // The group names test folder ids: "My Mods" gives f-my-mods, "My-Mods" comes down to the same
    // id and gets -1, and "!!!" has nothing usable and falls back to f-folder.
    write_file(prism() / "instgroups.json", R"({"groups": {
        "My Mods": {"instances": ["one", "two"]}, "My-Mods": {"instances": ["three"]}, "!!!": {"instances": ["four"]}}})");
    const fs::path one = prism_instance("one", "name=My Pack\nnotes=first\n");
    // A folder named logs is dropped at any depth tried here, though its parent config/mod stays.
    // The next file shows that the match is case-sensitive: config/Logs is copied.
    write_file(one / ".minecraft" / "config" / "mod" / "logs" / "x.log", "l");
    write_file(one / ".minecraft" / "config" / "Logs" / "kept.log", "k");
    write_file(one / ".minecraft" / "crash-reports" / "c.txt", "c");
    write_file(one / ".minecraft" / ".DS_Store", "d");
    write_file(one / ".minecraft" / "config" / ".DS_Store", "d");
    write_file(one / ".minecraft" / "mods" / "both.jar", "jar");
    // This index entry ties both.jar to CurseForge project 42 and file 7, which must reappear in
    // the instance's user_content.json.
    write_file(one / ".minecraft" / "mods" / ".index" / "both.pw.toml",
               "name = \"Both\"\nfilename = \"both.jar\"\n[update.curseforge]\nproject-id = "
               "42\nfile-id = 7\n");
    // With both folders present .minecraft wins, so this file must not be copied.
    write_file(one / "minecraft" / "not-this.txt", "x");
    prism_instance("two", "name=My Pack\n");
    // Without .minecraft, the plain minecraft folder is the game folder.
    const fs::path three = prism_instance("three", "name=Third\n");
    write_file(three / "minecraft" / "options.txt", "o");
    // With neither, the instance folder itself is copied, its two launcher files included.
    const fs::path four = prism_instance("four", "name=Fourth\n");
    write_file(four / "options.txt", "o");

    // The cache names a mod in three steps: the path Neo/mods/sodium.jar leads to hash h1, h1 to
    // project P1, and P1 to the title "Sodium". Ghost has a row but no folder on disk.
    sql(R"(
        CREATE TABLE profiles (path TEXT, name TEXT, icon_path TEXT, game_version TEXT, mod_loader TEXT,
            mod_loader_version TEXT, groups TEXT, linked_project_id TEXT, linked_version_id TEXT);
        INSERT INTO profiles VALUES ('Neo', 'Neo', NULL, '1.21.1', 'NeoForge', '21.1.77', '["my mods"]', 'PRJ', 'VER');
        INSERT INTO profiles VALUES ('Ghost', 'Ghost', NULL, '1.21.1', 'vanilla', NULL, NULL, NULL, NULL);
        CREATE TABLE cache (id TEXT, data_type TEXT, data TEXT);
        INSERT INTO cache VALUES ('P1', 'project', '{"title": "Sodium"}');
        INSERT INTO cache VALUES ('h1', 'file', '{"project_id": "P1", "version_id": "V1"}');
        INSERT INTO cache VALUES (NULL, 'file_hash', '{"path": "Neo/mods/sodium.jar", "hash": "h1"}');
    )");
    write_file(app() / "profiles" / "Neo" / "mods" / "sodium.jar", "s");

    // Nine keys give seven instances in the order asked: prism:four is imported twice, while
    // prism:nothing matches no instance and the bare "Neo" lacks its source.
    const Json created = dispatch().ok(
        "import_external", {{"keys",
                             {"prism:one", "prism:two", "prism:three", "prism:four", "prism:four",
                              "modrinth:Neo", "modrinth:Ghost", "prism:nothing", "Neo"}}});
    std::vector<std::string> summary;
    for (const Json& i : created)
        summary.push_back(i["id"].get<std::string>() + "|" + i["name"].get<std::string>() + "|" +
                          (i["folder_id"].is_null() ? "-" : i["folder_id"].get<std::string>()));
    // Repeated instance names count from 2, in the id and in the name, whereas a clashing folder
    // id counts from 1. Both instances of "My Mods" share one folder.
    EXPECT_EQ(summary, (std::vector<std::string>{
                           "my-pack|My Pack|f-my-mods", "my-pack-2|My Pack (2)|f-my-mods",
                           "third|Third|f-my-mods-1", "fourth|Fourth|f-folder",
                           "fourth-2|Fourth (2)|f-folder", "neo|Neo|f-x", "ghost|Ghost|-"}));

    EXPECT_EQ(tree(game_dir("my-pack")),
              (std::vector<std::string>{"config", "config/Logs", "config/Logs/kept.log",
                                        "config/mod", "mods", "mods/.index",
                                        "mods/.index/both.pw.toml", "mods/both.jar"}));
    EXPECT_EQ(created[0]["notes"], "first");
    const Json prism_items =
        Json::parse(test_kit::contents(instance_dir("my-pack") / "user_content.json"));
    EXPECT_EQ(prism_items.dump(),
              R"({"items":[{"category":"mod","curseforge_file":7,"curseforge_id":42,)"
              R"("filename":"both.jar","modrinth_id":null,"modrinth_version":null,"name":"Both",)"
              R"("path":"mods/both.jar","source":"curseforge","version":null}]})");
    EXPECT_EQ(tree(game_dir("third")), std::vector<std::string>{"options.txt"});
    EXPECT_EQ(tree(game_dir("fourth")),
              (std::vector<std::string>{"instance.cfg", "mmc-pack.json", "options.txt"}));
    // No mod of this instance was identified, so the file is not written at all.
    EXPECT_FALSE(fs::exists(instance_dir("third") / "user_content.json"));

    // Index 5, because the repeated prism:four takes both 3 and 4.
    const Json& neo = created[5];
    EXPECT_EQ(neo["loader"], "neo_forge");
    EXPECT_EQ(neo["loader_version"], Json({{"channel", "exact"}, {"value", "21.1.77"}}));
    // The profile's linked project and version make it a locked modpack; the unlinked Prism
    // instance below has pack kind "none" and stays unlocked.
    EXPECT_EQ(neo["pack"],
              Json({{"kind", "modrinth"}, {"project_id", "PRJ"}, {"version_id", "VER"}}));
    EXPECT_EQ(neo["modpack_locked"], true);
    EXPECT_EQ(neo["pinned_settings"], Json::array({"open_settings"}));
    EXPECT_EQ(tree(game_dir("neo")), (std::vector<std::string>{"mods", "mods/sodium.jar"}));
    const Json neo_items =
        Json::parse(test_kit::contents(instance_dir("neo") / "user_content.json"));
    // The name is the cached project title, not the file name.
    EXPECT_EQ(neo_items["items"][0]["name"], "Sodium");
    EXPECT_EQ(neo_items["items"][0]["path"], "mods/sodium.jar");
    EXPECT_EQ(created[0]["pack"], Json({{"kind", "none"}}));
    EXPECT_EQ(created[0]["modpack_locked"], false);

    // The profile folder is gone: an empty game folder, no identities.
    EXPECT_TRUE(tree(game_dir("ghost")).empty());
    EXPECT_FALSE(fs::exists(instance_dir("ghost") / "user_content.json"));

    const Json settings = Json::parse(test_kit::contents(data_dir() / "settings.json"));
    // The existing folder stays first and gains its default fields; the new ones follow in the
    // order their groups were first met.
    EXPECT_EQ(settings["instance_folders"],
              Json::parse(R"([{"id": "f-x", "name": "my mods", "color": null, "collapsed": false},
                              {"id": "f-my-mods", "name": "My Mods", "color": null, "collapsed": false},
                              {"id": "f-my-mods-1", "name": "My-Mods", "color": null, "collapsed": false},
                              {"id": "f-folder", "name": "!!!", "color": null, "collapsed": false}])"));
    for (const Json& i : created) EXPECT_EQ(read_instance_json(i["id"]), i);
}

TEST_F(ImportInstances, KeysThatMatchNothingWriteNothing) {
    // The group matters: importing "a" would add a folder for it and so write settings.json, which
    // is checked below.
    write_file(prism() / "instgroups.json", R"({"groups": {"G": {"instances": ["a"]}}})");
    prism_instance("a", "name=A\n");
    EXPECT_EQ(dispatch().ok("import_external", {{"keys", Json::array()}}), Json::array());
    // Each key misses in its own way: "prism:A" uses the display name instead of the folder name,
    // "modrinth:a" the wrong source, and "a" no source.
    EXPECT_EQ(dispatch().ok("import_external", {{"keys", {"prism:A", "modrinth:a", "a"}}}),
              Json::array());
    EXPECT_FALSE(fs::exists(data_dir() / "settings.json"));
    // "a" is the id that the name "A" would have given.
    EXPECT_FALSE(fs::exists(data_dir() / "instances" / "a"));
}

}  // namespace
}  // namespace e2e
