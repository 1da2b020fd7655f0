// The queries and shell commands of the global-files screen through `vexora-harness dispatch`:
// the configuration, the picker tree, the symbolic-link probe, and the openers with a fake
// xdg-open first on PATH that records the one argument it is given.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "modpack_kit.hpp"
#include "test_kit/files.hpp"
#include "test_kit/scoped_env.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Json = Dispatch::Json;
using test_kit::contents;
using test_kit::write_file;

constexpr const char* kDisabled = "modpack error: Global Files is disabled in launcher settings";

// A folder that is missing, or that is a file, gives an empty list through the error code instead
// of an exception. Sorted, because a directory iterator has no fixed order.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    return names;
}

class GlobalFilesQueries : public ModpackFixture {
protected:
    void SetUp() override {
        ModpackFixture::SetUp();
        // The harness inherits PATH when it starts, at the first dispatch().
        const fs::path bin = scratch() / "fake-bin";
        fs::create_directories(bin);
        const fs::path program = bin / "xdg-open";
        // The arguments are written to a .part file that is then renamed, so opened() cannot read
        // a half-written record. Each argument takes a line of its own, so a second one would show
        // in the comparison.
        std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >'" << record().string()
                               << ".part'\nmv '" << record().string() << ".part' '"
                               << record().string() << "'\n";
        ::chmod(program.c_str(), 0755);
        // The old PATH stays behind the fake folder, since the script itself needs mv.
        const char* path = std::getenv("PATH");
        env_.set("PATH", bin.string() + ":" + (path ? path : "/usr/bin:/bin"));
    }

    void enable() { write_settings({{"global_files_enabled", true}}); }
    fs::path global_dir() const { return data_dir() / "shared" / "global-files"; }
    fs::path record() const { return scratch() / "xdg-open.args"; }

    Json call(const std::string& cmd, const Json& args = Json::object()) {
        return dispatch().call(cmd, args);
    }
    std::string err(const std::string& cmd, const Json& args = Json::object()) {
        return call(cmd, args).value("err", "<none>");
    }
    // Compares as text, so the order of the keys is checked as well. On failure the whole reply
    // comes back and shows the error in the test's output.
    std::string answer(const std::string& cmd, const Json& args = Json::object()) {
        const Json reply = call(cmd, args);
        EXPECT_TRUE(reply.contains("ok")) << cmd << ": " << reply.dump();
        return reply.contains("ok") ? reply["ok"].dump() : reply.dump();
    }
    // The argument the fake xdg-open was started with, once it has run.
    std::string opened() {
        // The command may answer before the opener has run, so this polls for up to 1000 times 20
        // ms, 20 seconds. Removing the record afterwards makes the next call wait for a new start.
        for (int i = 0; i < 1000 && !fs::exists(record()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::string text = contents(record());
        fs::remove(record());
        if (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }

    test_kit::ScopedEnv env_;
};

TEST_F(GlobalFilesQueries, ConfigIsGatedAndCreatesTheFile) {
    const fs::path file = data_dir() / "global-files.json";
    EXPECT_EQ(err("global_files_config"), kDisabled);
    EXPECT_FALSE(fs::exists(file));

    enable();
    // With no file there, asking for the configuration writes one that holds the empty default
    // profile, indented by two spaces and without a final newline.
    EXPECT_EQ(answer("global_files_config"),
              R"({"profiles":[{"id":"default","name":"Default","paths":[]}]})");
    EXPECT_EQ(
        contents(file),
        "{\n  \"profiles\": [\n    {\n      \"id\": \"default\",\n      \"name\": \"Default\",\n"
        "      \"paths\": []\n    }\n  ]\n}");

    // A file edited by hand is normalised as it is read: "My Stuff" becomes "my-stuff", the
    // trailing backslash of the path goes, and the absent default profile is put in front.
    write_file(file, R"({"profiles":[{"id":"My Stuff","name":"Mine","paths":["config\\"]}]})");
    EXPECT_EQ(answer("global_files_config"),
              R"({"profiles":[{"id":"default","name":"Default","paths":[]},)"
              R"({"id":"my-stuff","name":"Mine","paths":["config"]}]})");
    // One bad path fails the whole command; it is not just left out of the answer.
    write_file(file, R"({"profiles":[{"id":"x","name":"x","paths":["../up"]}]})");
    EXPECT_EQ(err("global_files_config"), "modpack error: invalid global file path: ../up");
}

TEST_F(GlobalFilesQueries, TreeOfAnInstanceForPickingPaths) {
    // The instance does not exist either, so this answer shows that the switch is checked before
    // the instance is looked up.
    EXPECT_EQ(err("global_files_tree", {{"instanceId", "nobody"}}), kDisabled);
    enable();
    EXPECT_EQ(err("global_files_tree", {{"instanceId", "nobody"}}),
              "instance 'nobody' was not found");
    EXPECT_TRUE(err("global_files_tree")
                    .starts_with("invalid args `instanceId` for command `global_files_tree`: "));

    const std::string id = make_instance("Picker");
    const fs::path game = game_dir(id);
    // The lower-case saves, versions, logs and webcache are left out at the top level. The match
    // is exact and goes no deeper: Saves, Versions and config/saves stay. This needs a file system
    // that tells case apart.
    for (const char* file :
         {"saves/w/level.dat", "versions/v.json", "logs/latest.log", "webcache/c",
          "Saves/w/level.dat", "Versions/v.json", "config/saves/a.txt"})
        write_file(game / file, "x");
    write_file(game / "options.txt", "abc");
    Json tree = call("global_files_tree", {{"instanceId", id}});
    ASSERT_TRUE(tree.contains("ok")) << tree.dump();
    std::vector<std::string> top;
    for (const auto& node : tree["ok"]) top.push_back(node["name"]);
    EXPECT_EQ(top, (std::vector<std::string>{"Saves", "Versions", "config", "options.txt"}));
    // The one byte of a.txt shows as size 1 on both folders above it.
    EXPECT_EQ(
        tree["ok"][2].dump(),
        R"({"rel_path":"config","name":"config","is_dir":true,"size":1,"default_selected":false,"children":[)"
        R"({"rel_path":"config/saves","name":"saves","is_dir":true,"size":1,"default_selected":false,)"
        R"("children":[{"rel_path":"config/saves/a.txt","name":"a.txt","is_dir":false,"size":1,)"
        R"("default_selected":false,"children":[]}]}]})");

    // An instance without a game folder has an empty tree, not an error.
    fs::remove_all(game);
    EXPECT_EQ(answer("global_files_tree", {{"instanceId", id}}), "[]");
}

TEST_F(GlobalFilesQueries, SymlinkProbeWorksWhileDisabledAndCleansUp) {
    EXPECT_EQ(answer("global_files_symlink_support"),
              R"({"windows":false,"supported":true,"error":null})");
    // The probe leaves nothing of its own behind in the folder.
    EXPECT_TRUE(names_in(global_dir()).empty());

    // A plain file now stands where the folder belongs, so the probe cannot create anything
    // beneath that path.
    fs::remove(global_dir());
    write_file(global_dir(), "in the way");
    // A failed probe is still a successful command: the reason is in the answer's "error" field,
    // not in "err".
    const Json failed = call("global_files_symlink_support");
    ASSERT_TRUE(failed.contains("ok")) << failed.dump();
    EXPECT_FALSE(failed["ok"]["windows"].get<bool>());
    EXPECT_FALSE(failed["ok"]["supported"].get<bool>());
    const std::string error =
        failed["ok"]["error"].is_string() ? failed["ok"]["error"].get<std::string>() : "";
    // Only the start is compared, as the rest of the probe's name varies.
    EXPECT_TRUE(error.starts_with("i/o error on " + global_dir().string() + "/.symlink-probe-"))
        << error;
    EXPECT_EQ(contents(global_dir()), "in the way");
    EXPECT_EQ(names_in(data_dir() / "shared"), std::vector<std::string>{"global-files"});
}

TEST_F(GlobalFilesQueries, OpenersAreGatedAndOpenTheFolderAndTheFile) {
    // Succeeds while the feature is off, unlike the two openers below.
    EXPECT_EQ(answer("open_windows_developer_settings"), "null");
    EXPECT_EQ(err("open_global_files_folder"), kDisabled);
    EXPECT_EQ(err("reveal_global_files_config"), kDisabled);
    EXPECT_FALSE(fs::exists(global_dir()));

    enable();
    EXPECT_EQ(answer("open_global_files_folder"), "null");
    EXPECT_EQ(opened(), global_dir().string());
    EXPECT_TRUE(fs::is_directory(global_dir()));

    // Revealing the configuration has to create the file first when it is missing, and hands over
    // the file's own path.
    fs::remove(data_dir() / "global-files.json");
    EXPECT_EQ(answer("reveal_global_files_config"), "null");
    EXPECT_EQ(opened(), (data_dir() / "global-files.json").string());
    EXPECT_TRUE(fs::is_regular_file(data_dir() / "global-files.json"));

    // A folder that cannot be made: the system's message, without the path.
    fs::remove(global_dir());
    write_file(global_dir(), "in the way");
    // The test makes the same failing call itself, so the expected message is the system's own
    // wording. The assertion makes sure that the call did fail, or the comparison would mean
    // nothing.
    std::error_code expected;
    fs::create_directories(global_dir(), expected);
    ASSERT_TRUE(expected);
    EXPECT_EQ(err("open_global_files_folder"), expected.message());
    EXPECT_FALSE(fs::exists(record()));
}

}  // namespace
}  // namespace e2e
