// The listing, switching and removal commands through `vexora-harness dispatch`: list_mods after
// an install from the scripted Modrinth on 127.0.0.1, set_content_enabled renaming to and from
// ".disabled", and remove_content refusing the modpack's own files.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "modpack_kit.hpp"
#include "test_archives/archives.hpp"
#include "test_kit/digests.hpp"
#include "test_kit/files.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using test_kit::Answer;
using Json = Dispatch::Json;

// The tests place content either by a scripted install or by writing a manifest and jar by hand,
// then compare listed() with the files on disk after each command. Refusals go through err(),
// which turns an answer into one string to compare.
class ContentListing : public ModpackFixture {
protected:
    std::string fabric_instance() {
        Json instance = dispatch().ok("create_custom_instance", {{"name", "Listing"},
                                                                 {"minecraftVersion", "1.20.1"},
                                                                 {"loader", "fabric"},
                                                                 {"loaderVersion", "stable"}});
        return instance.value("id", "");
    }

    // A project whose one version (its newest) has a real jar and requires `needs`.
    std::string serve(const std::string& project, const std::string& title,
                      const std::vector<std::string>& needs = {}) {
        // Project "abc" gets the file "abc-1.0.jar" and the version "abc-v1". Only the filename is
        // returned, since it is what the listed paths are built from.
        const std::string filename = project + "-1.0.jar";
        // A readable zip with the loader's metadata file inside, so the listing meets a jar it can
        // open. The project name doubles as the mod id.
        const std::string jar = test_kit::zip(std::map<std::string, std::string>{
            {"fabric.mod.json", "{\"id\":\"" + project + "\"}"}});
        web().answer("/files/" + filename, Answer::json(jar));
        // Each dependency names a project without a version, so the project has to be served as
        // well for the install to find one.
        Json deps = Json::array();
        for (const auto& need : needs)
            deps.push_back(
                {{"project_id", need}, {"version_id", nullptr}, {"dependency_type", "required"}});
        // The address and hash describe exactly the jar scripted above; a change to its bytes
        // after this point would leave the hash behind.
        Json version = {{"id", project + "-v1"},
                        {"version_number", "1.0"},
                        {"game_versions", {"1.20.1"}},
                        {"loaders", {"fabric"}},
                        {"files",
                         {{{"url", base() + "/files/" + filename},
                           {"filename", filename},
                           {"primary", true},
                           {"hashes", {{"sha1", test_kit::sha1_hex(jar)}}}}}},
                        {"dependencies", deps}};
        const std::string mr = kModrinth;
        // The project's version list, the single version and the project record are three separate
        // lookups, and all three are scripted from the same values.
        web().answer(mr + "/v2/project/" + project + "/version",
                     Answer::json(Json::array({version}).dump()));
        web().answer(mr + "/v2/version/" + project + "-v1", Answer::json(version.dump()));
        web().answer(mr + "/v2/project/" + project, Answer::json(Json{
                                                        {"id", project},
                                                        {"slug", project},
                                                        {"title", title},
                                                        {"description", ""},
                                                        {"body", ""},
                                                        {"icon_url", nullptr},
                                                        {"downloads",
                                                         1}}.dump()));
        return filename;
    }

    // path -> (source, enabled, managed) of every listed row.
    std::map<std::string, std::string> listed(const std::string& id) {
        // Keyed by path, so the order of the rows does not matter to a test. A row from Modrinth
        // that is switched off reads "modrinth off", and an enabled file of the pack without a
        // source reads "local on managed".
        std::map<std::string, std::string> out;
        for (const Json& row : dispatch().ok("list_mods", {{"instanceId", id}}))
            out[row["path"]] = fmt::format("{} {}{}", row["source"].get<std::string>(),
                                           row["enabled"].get<bool>() ? "on" : "off",
                                           row["managed"].get<bool>() ? " managed" : "");
        return out;
    }

    std::string err(const std::string& cmd, const Json& args) {
        const Json answer = dispatch().call(cmd, args);
        // An answer without an error becomes "ok: " and its text, so a command that should have
        // been refused fails the comparison with its answer in the message.
        return answer.contains("err") ? answer["err"].get<std::string>() : "ok: " + answer.dump();
    }
};

// One instance goes through install, switching off and removal. Each step relies on the state the
// previous one left.
TEST_F(ContentListing, ListsWhatAnInstallPlacedAndSwitchesItOff) {
    const std::string id = fabric_instance();
    ASSERT_FALSE(id.empty()) << dispatch().transcript();
    const std::string main = serve("abc", "Alpha Mod", {"dep"});
    const std::string dep = serve("dep", "Dep One");

    const Json installed = dispatch().ok("install_content", {{"instanceId", id},
                                                             {"projectId", "abc"},
                                                             {"projectType", "mod"},
                                                             {"source", "modrinth"},
                                                             {"filters", Json::object()}});
    // Asserted, because the paths used in the rest of the test are built on this one.
    ASSERT_EQ(installed["item"]["path"], "mods/" + main) << dispatch().transcript();
    EXPECT_EQ(listed(id), (std::map<std::string, std::string>{{"mods/" + main, "modrinth on"},
                                                              {"mods/" + dep, "modrinth on"}}));

    // The command succeeds with null and takes the path as it is listed, without the suffix.
    EXPECT_EQ(dispatch().ok("set_content_enabled",
                            {{"instanceId", id}, {"path", "mods/" + main}, {"enabled", false}}),
              Json(nullptr));
    EXPECT_FALSE(fs::exists(game_dir(id) / "mods" / main));
    EXPECT_TRUE(fs::exists(game_dir(id) / "mods" / (main + ".disabled")));
    // On disk the file now ends in ".disabled", but the listing keeps the original path and
    // reports the state separately. The front end can therefore use the same path to switch, list
    // and remove an item. The dependency is not affected.
    EXPECT_EQ(listed(id), (std::map<std::string, std::string>{{"mods/" + main, "modrinth off"},
                                                              {"mods/" + dep, "modrinth on"}}));

    // The plain path is given although the file has the suffix at this point, so removal has to
    // find the disabled copy.
    EXPECT_EQ(dispatch().ok("remove_content", {{"instanceId", id}, {"path", "mods/" + main}}),
              Json(nullptr));
    // Removing a project does not take its dependency along: "Dep One" stays listed and enabled.
    EXPECT_EQ(listed(id), (std::map<std::string, std::string>{{"mods/" + dep, "modrinth on"}}));
    EXPECT_FALSE(fs::exists(game_dir(id) / "mods" / (main + ".disabled")));
}

// Writes the manifest and the jar directly, so the content belongs to the modpack and no user
// record exists for it.
TEST_F(ContentListing, TheModpacksOwnFilesAreProtected) {
    // The lock is set in the record at creation, so it holds for both refusals below.
    const std::string id =
        make_instance("Locked", [](Json& record) { record["modpack_locked"] = true; });
    ASSERT_FALSE(id.empty()) << dispatch().transcript();
    // The entry has no source and no project id. The listing must cope with that, calling the
    // source "local" while still marking the row as managed.
    test_kit::write_file(instance_dir(id) / "packwiz.json", Json{{"mods",
                                                                  {{{"name", "Pack"},
                                                                    {"filename", "pack.jar"},
                                                                    {"path", "mods/pack.jar"},
                                                                    {"side", "both"},
                                                                    {"category", "mods"}}}}}
                                                                .dump());
    test_kit::write_file(game_dir(id) / "mods/pack.jar",
                         test_kit::zip(std::map<std::string, std::string>{{"a", "b"}}));
    EXPECT_EQ(listed(id),
              (std::map<std::string, std::string>{{"mods/pack.jar", "local on managed"}}));

    const Json path = {{"instanceId", id}, {"path", "mods/pack.jar"}};
    // The refusal is about the kind of content and does not mention the lock, unlike the next one,
    // which tells the user to unlock first.
    EXPECT_EQ(err("remove_content", path), "modpack error: Modpack content can't be removed");
    // Copies the arguments and adds the missing key, so both commands are aimed at the same file.
    Json disable = path;
    disable["enabled"] = false;
    EXPECT_EQ(err("set_content_enabled", disable),
              "modpack error: Unlock the modpack to disable its content");
    EXPECT_TRUE(fs::exists(game_dir(id) / "mods/pack.jar"));

    // A manifest that is cut off makes the listing fail instead of showing an empty pack. Only the
    // start of the message is compared, because the rest is the parser's own text.
    test_kit::write_file(instance_dir(id) / "packwiz.json", "{");
    EXPECT_TRUE(
        err("list_mods", {{"instanceId", id}}).starts_with("modpack error: parse manifest: "));
}

// Two layers are tested: keys that are missing or of the wrong type, then ids that read but cannot
// name an instance. No instance is created, so the first group also shows that arguments are read
// before the lookup.
TEST_F(ContentListing, BadArgumentsAndIdsFailBeforeAnyWork) {
    const std::string missing_enabled =
        err("set_content_enabled", {{"instanceId", "x"}, {"path", "mods/a.jar"}});
    EXPECT_TRUE(
        missing_enabled.starts_with("invalid args `enabled` for command `set_content_enabled`"))
        << missing_enabled;
    const std::string typed = err("remove_content", {{"instanceId", "x"}, {"path", 3}});
    EXPECT_TRUE(typed.starts_with("invalid args `path` for command `remove_content`")) << typed;
    const std::string listing = err("list_mods", Json::object());
    EXPECT_TRUE(listing.starts_with("invalid args `instanceId` for command `list_mods`"))
        << listing;

    // As a path component, ".." or "a/b" would lead somewhere other than a direct child of the
    // instances folder. Both are answered like any unknown id, with the id quoted as given.
    EXPECT_EQ(err("remove_content", {{"instanceId", ".."}, {"path", "mods/a.jar"}}),
              "instance '..' was not found");
    EXPECT_EQ(err("set_content_enabled",
                  {{"instanceId", "a/b"}, {"path", "mods/a.jar"}, {"enabled", true}}),
              "instance 'a/b' was not found");
    // Listing differs from the changing commands: for the same id it answers an empty list and no
    // error.
    EXPECT_EQ(dispatch().ok("list_mods", {{"instanceId", ".."}}), Json::array());
    EXPECT_FALSE(fs::exists(data_dir() / "instances" / "user_content.json"));
}

}  // namespace
}  // namespace e2e
