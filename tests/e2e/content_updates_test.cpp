// The content updates and the modpack lock through the real `vexora-harness dispatch`, with a
// fake Modrinth on 127.0.0.1.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "modpack_kit.hpp"
#include "test_kit/digests.hpp"
#include "test_kit/files.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using test_kit::Answer;

// Runs the content update commands and the modpack lock in a real dispatch process, then checks
// both the replies and the files they leave. A test seeds user_content.json from hand-made items,
// scripts the fake Modrinth's version listing, puts jars in the game folder and only then sends
// the command. Afterwards it reads the index and folder back from disk. The fake's request record
// shows whether a command went to the network.
class ContentUpdates : public ModpackFixture {
protected:
    // Drops the reply's id, so a test can compare the whole remaining object with {"ok": ...} and
    // notice an unexpected extra member.
    Json call(const std::string& cmd, Json args) {
        Json reply = dispatch().call(cmd, std::move(args));
        reply.erase("id");
        return reply;
    }

    // The game version 1.20.1 and the loader fabric are the values serve_version lists; change
    // them together, or the served version no longer fits the instance.
    std::string make_fabric_instance() {
        Json instance = dispatch().ok("create_custom_instance", {{"name", "Fabric"},
                                                                 {"minecraftVersion", "1.20.1"},
                                                                 {"loader", "fabric"},
                                                                 {"loaderVersion", "stable"}});
        return instance.value("id", "");
    }

    // The filename comes from the last part of the path: mods/alpha-1.jar gives alpha-1.jar.
    static Json item(const std::string& name, const std::string& path, const std::string& project,
                     const std::string& version) {
        return {{"name", name},           {"filename", fs::path(path).filename().string()},
                {"path", path},           {"category", "mods"},
                {"modrinth_id", project}, {"modrinth_version", version},
                {"source", "modrinth"}};
    }
    void write_index(const std::string& id, const Json& items) {
        test_kit::write_file(instance_dir(id) / "user_content.json",
                             Json{{"items", items}}.dump(2));
    }
    // Parses without exceptions: malformed text gives a discarded value, so the caller's
    // expectations fail instead of the parser throwing.
    Json read_index(const std::string& id) const {
        return Json::parse(test_kit::contents(instance_dir(id) / "user_content.json"), nullptr,
                           false);
    }

    // The project's first listed version, with one file served beside it.
    void serve_version(const std::string& project, const std::string& version,
                       const std::string& filename) {
        // The file's bytes spell out project and version, such as "abc123 v2", so a test can tell
        // from the content which download landed on disk. The SHA-1 below is taken over the same
        // bytes.
        const std::string bytes = project + " " + version;
        web().answer("/files/" + filename, Answer::json(bytes));
        const Json versions = Json::array(
            {{{"id", version},
              {"version_number", version},
              {"game_versions", {"1.20.1"}},
              {"loaders", {"fabric"}},
              {"files", Json::array({{{"url", base() + "/files/" + filename},
                                      {"filename", filename},
                                      {"primary", true},
                                      {"hashes", {{"sha1", test_kit::sha1_hex(bytes)}}}}})},
              {"dependencies", Json::array()}}});
        web().answer(fmt::format("{}/v2/project/{}/version", kModrinth, project),
                     Answer::json(versions.dump()));
    }
};

TEST_F(ContentUpdates, MistypedArgumentsFailBeforeAnyRequest) {
    const std::string id = make_fabric_instance();
    write_index(id, Json::array({item("Alpha", "mods/alpha-1.jar", "abc123", "v1")}));
    // Four ways to go wrong: a missing instanceId, missing keys, a plain string for keys, and a
    // list holding a number. The prefix stops at the colon, which leaves the detail text open.
    const struct {
        const char* cmd;
        Json args;
        const char* prefix;
    } cases[] = {
        {"update_all_content", Json::object(),
         "invalid args `instanceId` for command `update_all_content`: "},
        {"update_selected_content",
         {{"instanceId", id}},
         "invalid args `keys` for command `update_selected_content`: "},
        {"update_selected_content",
         {{"instanceId", id}, {"keys", "modrinth:abc123"}},
         "invalid args `keys` for command `update_selected_content`: "},
        {"update_selected_content",
         {{"instanceId", id}, {"keys", {1}}},
         "invalid args `keys` for command `update_selected_content`: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.dump());
        const Json reply = call(c.cmd, c.args);
        EXPECT_TRUE(reply.value("err", "").starts_with(c.prefix)) << reply.dump();
    }
    // Checked once after the loop, so it covers all four cases.
    EXPECT_TRUE(web().requests().empty());
}

TEST_F(ContentUpdates, UpdatesAnswerTheOldNamesOfWhatChanged) {
    const std::string id = make_fabric_instance();
    serve_version("abc123", "v2", "alpha-2.jar");
    serve_version("beta", "b1", "beta.jar");
    // Alpha is behind the served v2, while Beta already has b1. Beta's jar holds "old" rather than
    // the served bytes, yet it is not reported: the version id decides, not the content.
    write_index(id, Json::array({item("Alpha", "mods/alpha-1.jar", "abc123", "v1"),
                                 item("Beta", "mods/beta.jar", "beta", "b1")}));
    test_kit::write_file(game_dir(id) / "mods/alpha-1.jar", "old");
    test_kit::write_file(game_dir(id) / "mods/beta.jar", "old");

    // An empty key list selects nothing; it does not mean everything.
    EXPECT_EQ(call("update_selected_content", {{"instanceId", id}, {"keys", Json::array()}}),
              (Json{{"ok", Json::array()}}));
    EXPECT_TRUE(web().requests().empty());

    EXPECT_EQ(call("update_all_content", {{"instanceId", id}}), (Json{{"ok", {"Alpha"}}}));
    EXPECT_EQ(test_kit::contents(game_dir(id) / "mods/alpha-2.jar"), "abc123 v2");
    EXPECT_FALSE(fs::exists(game_dir(id) / "mods/alpha-1.jar"));
    const Json items = read_index(id)["items"];
    ASSERT_EQ(items.size(), 2u);
    // The updated item now stands behind Beta, although Alpha was written first.
    EXPECT_EQ(items[1]["path"], "mods/alpha-2.jar");
    EXPECT_EQ(items[1]["modrinth_version"], "v2");

    // The key joins source and project id. The update before has already stored v2, so the same
    // project now has nothing to change.
    EXPECT_EQ(call("update_selected_content", {{"instanceId", id}, {"keys", {"modrinth:abc123"}}}),
              (Json{{"ok", Json::array()}}));
    // An id that names no instance folder has nothing to update.
    EXPECT_EQ(call("update_all_content", {{"instanceId", "../x"}}), (Json{{"ok", Json::array()}}));
}

TEST_F(ContentUpdates, LockingRemovesTheUsersCopyOfAManagedProject) {
    const std::string id = make_instance("Pack");
    test_kit::write_file(instance_dir(id) / "packwiz.json", Json{{"mods",
                                                                  {{{"name", "Managed"},
                                                                    {"filename", "m.jar"},
                                                                    {"path", "mods/m.jar"},
                                                                    {"side", "both"},
                                                                    {"category", "mods"},
                                                                    {"modrinth_id", "pm"},
                                                                    {"source", "modrinth"}}}}}
                                                                .dump());
    // The pack lists mods/m.jar, but on disk it is switched off by its suffix. Locking must bring
    // it back under the listed name.
    test_kit::write_file(game_dir(id) / "mods/m.jar.disabled", "managed");
    test_kit::write_file(game_dir(id) / "mods/m-user.jar", "user");
    // The user's jar has another filename and version; the shared project id pm is what ties it to
    // the managed mod.
    write_index(id, Json::array({item("Mine", "mods/m-user.jar", "pm", "u1")}));

    EXPECT_EQ(call("set_modpack_locked", {{"instanceId", id}, {"locked", true}}),
              (Json{{"ok", nullptr}}));
    EXPECT_EQ(test_kit::contents(game_dir(id) / "mods/m.jar"), "managed");
    EXPECT_FALSE(fs::exists(game_dir(id) / "mods/m-user.jar"));
    // The index entry goes along with the jar.
    EXPECT_EQ(read_index(id)["items"], Json::array());
    EXPECT_EQ(read_instance_json(id)["modpack_locked"], true);
}

}  // namespace
}  // namespace e2e
