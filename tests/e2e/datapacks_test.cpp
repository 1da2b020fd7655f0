// The datapack commands through the real `vexora-harness dispatch`, against a scripted Modrinth
// on 127.0.0.1: an install with its progress under the default key, the listing's answer form,
// switching, removal, and a cancel through cancel_op.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "modpack_kit.hpp"
#include "test_kit/digests.hpp"
#include "test_kit/files.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_kit::Answer;

// Sends the datapack commands to a real dispatch process and checks the answers, the world's
// datapacks folder and the instance's datapacks.json. A test scripts a project on the fake
// Modrinth first, then builds the arguments for the world W and compares the folder's file names
// after each step. The same scripted download can be delayed, which holds an install open long
// enough to be cancelled from a second thread.
class DatapackCommands : public ModpackFixture {
protected:
    // The project's newest datapack version, its file under /packs/, and the project record.
    std::string serve(const std::string& project, const std::string& filename,
                      std::chrono::milliseconds delay = 0ms) {
        // The length is visible later: the listing must report size_bytes 1000 for a pack served
        // here.
        const std::string bytes(1000, 'd');
        Answer file = Answer::json(bytes);
        // Holds back the file alone; the version and project lookups below answer without this
        // delay.
        file.delay = delay;
        web().answer("/packs/" + filename, file);
        Json version = {{"id", project + "-v1"},
                        {"version_number", "1.0"},
                        {"game_versions", {"1.21.1"}},
                        {"loaders", {"datapack"}},
                        {"files",
                         {{{"url", base() + "/packs/" + filename},
                           {"filename", filename},
                           {"primary", true},
                           {"hashes", {{"sha1", test_kit::sha1_hex(bytes)}}}}}},
                        {"dependencies", Json::array()}};
        web().answer(std::string(kModrinth) + "/v2/project/" + project + "/version",
                     Answer::json(Json::array({version}).dump()));
        // The title and description given here are what the listing shows for an installed pack.
        web().answer(std::string(kModrinth) + "/v2/project/" + project,
                     Answer::json(Json{
                         {"id", project},
                         {"slug", project},
                         {"title", "Title " + project},
                         {"description", "About"},
                         {"body", ""},
                         {"icon_url", nullptr},
                         {"downloads",
                          1}}.dump()));
        return bytes;
    }
    // The world W is the one args names, so both must change together.
    fs::path packs(const std::string& id) const {
        return game_dir(id) / "saves" / "W" / "datapacks";
    }
    std::set<std::string> names(const std::string& id) const {
        // With the error code, a missing folder yields an empty set instead of an exception. The
        // set also makes comparisons independent of directory order.
        std::set<std::string> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(packs(id), ec))
            out.insert(e.path().filename().string());
        return out;
    }
    Json args(const std::string& id, Json more = Json::object()) {
        Json a = {{"instanceId", id}, {"world", "W"}};
        // Extra members are laid over the two defaults, so a caller can replace the world as well
        // as add arguments.
        for (auto& [k, v] : more.items()) a[k] = v;
        return a;
    }
};

TEST_F(DatapackCommands, InstallListSwitchAndRemove) {
    const std::string id = make_instance("Packs");
    serve("abc", "cool_pack-1.zip");
    // The mark has to be taken before the install, or its progress events could fall ahead of the
    // point the search starts from.
    const std::size_t from = dispatch().mark();
    EXPECT_EQ(
        dispatch().ok("install_datapack", args(id, {{"source", "modrinth"}, {"projectId", "abc"}})),
        "cool_pack-1.zip");
    const auto progress = only(events_until(from, "content://progress"), "content://progress");
    ASSERT_FALSE(progress.empty());
    // No operation id was passed, so the command builds the key from the instance and the project.
    EXPECT_EQ(progress[0].payload["operation_id"], "datapack-" + id + "-abc");
    EXPECT_EQ(names(id), std::set<std::string>{"cool_pack-1.zip"});

    // A file put there by hand has no record: its origin members are null, and its name comes from
    // the filename, By_Hand.zip becoming "By Hand".
    test_kit::write_file(packs(id) / "By_Hand.zip", "12345");
    // Comparing the text also fixes the member order and requires the nulls to be written out.
    EXPECT_EQ(dispatch().ok("list_datapacks", args(id)).dump(),
              R"([{"filename":"By_Hand.zip","name":"By Hand","enabled":true,"is_dir":false,)"
              R"("size_bytes":5,"source":null,"project_id":null,"version_id":null,"title":null,)"
              R"("description":null,"icon_url":null},)"
              R"({"filename":"cool_pack-1.zip","name":"Title abc","enabled":true,"is_dir":false,)"
              R"("size_bytes":1000,"source":"modrinth","project_id":"abc","version_id":"abc-v1",)"
              R"("title":"Title abc","description":"About","icon_url":null}])");

    EXPECT_EQ(dispatch().ok("set_datapack_enabled",
                            args(id, {{"filename", "cool_pack-1.zip"}, {"enabled", false}})),
              nullptr);
    EXPECT_EQ(names(id), (std::set<std::string>{"By_Hand.zip", "cool_pack-1.zip.disabled"}));
    // The pack is named as it now stands on disk, suffix included.
    EXPECT_EQ(
        dispatch().ok("remove_datapack", args(id, {{"filename", "cool_pack-1.zip.disabled"}})),
        nullptr);
    EXPECT_EQ(names(id), std::set<std::string>{"By_Hand.zip"});
    const Json index = Json::parse(test_kit::contents(instance_dir(id) / "datapacks.json"));
    // The install record is gone too, though it was made under the name without .disabled; the
    // world keeps an empty list.
    EXPECT_EQ(index.dump(), R"({"worlds":{"W":[]}})");
}

TEST_F(DatapackCommands, RefusalsAndArgumentFailures) {
    const std::string id = make_instance("Packs");
    struct Case {
        const char* cmd;
        Json args;
        std::string err;
    };
    // A bad world or file name is refused as a name, while a bad instance id is reported as an
    // instance not found.
    const Case cases[] = {
        {"install_datapack",
         {{"instanceId", id}, {"world", "../x"}, {"source", "modrinth"}, {"projectId", "p"}},
         "modpack error: invalid datapack name"},
        {"install_datapack",
         {{"instanceId", "a/b"}, {"world", "W"}, {"source", "modrinth"}, {"projectId", "p"}},
         "instance 'a/b' was not found"},
        {"set_datapack_enabled",
         {{"instanceId", id}, {"world", "W"}, {"filename", "a/b.zip"}, {"enabled", true}},
         "modpack error: invalid datapack name"},
        {"remove_datapack",
         {{"instanceId", id}, {"world", "a\\b"}, {"filename", "x.zip"}},
         "modpack error: invalid datapack name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cmd);
        EXPECT_EQ(dispatch().call(c.cmd, c.args).value("err", ""), c.err);
    }
    // Listing answers an empty list for a bad world name where the other commands fail.
    EXPECT_EQ(dispatch().ok("list_datapacks", {{"instanceId", id}, {"world", "../W"}}),
              Json::array());
    // Both source and projectId are absent; source is the one named.
    const Json missing = dispatch().call("install_datapack", {{"instanceId", id}, {"world", "W"}});
    EXPECT_TRUE(missing.value("err", "").starts_with(
        "invalid args `source` for command `install_datapack`"))
        << missing.dump();
    EXPECT_EQ(web().requests().size(), 0u);
}

TEST_F(DatapackCommands, CancelByTheDefaultKeyWritesNothing) {
    const std::string id = make_instance("Packs");
    serve("slow", "slow.zip", 2000ms);
    Json answer;
    // The call blocks until its reply, so it needs its own thread while this one sends the cancel.
    std::thread install([&] {
        answer = dispatch().call("install_datapack",
                                 args(id, {{"source", "modrinth"}, {"projectId", "slow"}}));
    });
    // Waits up to 500 × 10 ms = 5 s for the file request, so that the cancel meets a download in
    // progress rather than an install not yet begun.
    for (int i = 0; i < 500 && web().count("/packs/slow.zip") == 0; ++i)
        std::this_thread::sleep_for(10ms);
    // cancel_op takes the operation key in its instanceId argument.
    dispatch().ok("cancel_op", {{"instanceId", "datapack-" + id + "-slow"}});
    // The thread writes answer, so it may be read only after the join.
    install.join();
    EXPECT_EQ(answer.value("err", ""), "the operation was cancelled");
    // Not even the datapacks folder may be left behind.
    EXPECT_FALSE(fs::exists(packs(id)));
    EXPECT_FALSE(fs::exists(instance_dir(id) / "datapacks.json"));
}

}  // namespace
}  // namespace e2e
