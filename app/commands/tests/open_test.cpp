// The open and reveal commands with a fake xdg-open that records the one path it is given.
#include "app/commands/open.hpp"

#include <gtest/gtest.h>

#include "app/testing/scratch_home.hpp"
#include "app/testing/test_doubles.hpp"

namespace app {
namespace {

// Calls the handlers directly, without a dispatcher or replies, so each test names both the
// handler and the command name that its argument errors will quote.
class Open : public testing::ScratchHome {
protected:
    // `opened_` is the record that the fake program writes. It does not exist until the program
    // has run, which is how a test shows that nothing was opened.
    void SetUp() override {
        ScratchHome::SetUp();
        opened_ = fake_program("xdg-open");
    }
    std::string call(SyncHandler handler, std::string_view name, const std::string& args) {
        auto value = json::parse_value(args);
        EXPECT_TRUE(value) << args;
        Args a(name, *value, false);
        Services services{state_, events_, main_, workers_};
        auto r = handler(a, services);
        return r ? "ok " + *r : "err " + r.error();
    }
    // The path xdg-open was started with, after a command that answered null.
    std::string opened(const std::string& answer) {
        // A command that failed started no opener, so waiting for a record would be in vain.
        EXPECT_EQ(answer, "ok null");
        if (answer != "ok null") return "not opened";
        // The opener is a separate process and may write after the command has answered, hence the
        // wait. The record ends with one extra character after the path, which is cut off; an
        // empty one means that nothing came.
        std::string line = wait_for_record(opened_);
        return line.empty() ? "not opened" : line.substr(0, line.size() - 1);
    }
    // Writes the path as a JSON string with its surrounding quotes, so odd characters in it
    // survive the parse in `call`.
    static std::string quoted(const std::filesystem::path& p) {
        std::string out;
        json::write_escaped(out, p.string());
        return out;
    }
    std::string game(const std::string& id) {
        return (data_ / "instances" / id / "minecraft").string();
    }

    std::filesystem::path opened_;
    testing::RecordingEvents events_;
    testing::InlineMainThread main_;
    Workers workers_;
};

TEST_F(Open, OpenFileHandsOverExactlyThePath) {
    // A shell would split this name at the spaces, act on `&` and the quotes and expand `$f`. It
    // arrives unchanged only if it is passed as a single argument.
    std::filesystem::path odd = root_ / "a b & c 'd' \"e\" $f.txt";
    std::ofstream(odd) << "x";
    EXPECT_EQ(opened(call(open_file_command, "open_file", R"({"path":)" + quoted(odd) + "}")),
              odd.string());
    // Relative paths are taken from the working directory, so none reads as an option or address.
    auto cwd = std::filesystem::current_path();
    // Joining paths does not tidy them, so the expected text for the address keeps both slashes
    // after "https:".
    EXPECT_EQ(opened(call(open_file_command, "open_file", R"({"path":"-n"})")),
              (cwd / "-n").string());
    EXPECT_EQ(opened(call(open_file_command, "open_file", R"({"path":"https://example.org/x"})")),
              (cwd / "https://example.org/x").string());
    EXPECT_EQ(call(open_file_command, "open_file", "{}"),
              "err invalid args `path` for command `open_file`: command open_file missing required "
              "key path");
    EXPECT_EQ(call(open_file_command, "open_file", R"({"path":""})"),
              "err cannot open an empty location");
}

TEST_F(Open, FolderCommandsCreateWhatIsMissing) {
    // A missing, a null and an empty `sub` all mean the game folder itself.
    for (const char* sub : {"", R"(,"sub":null)", R"(,"sub":"")"}) {
        std::string args = std::string(R"({"instanceId":"fresh")") + sub + "}";
        EXPECT_EQ(opened(call(open_dir_command, "open_dir", args)), game("fresh")) << args;
    }
    EXPECT_EQ(opened(call(open_dir_command, "open_dir", R"({"instanceId":"fresh","sub":"saves"})")),
              game("fresh") + "/saves");
    EXPECT_TRUE(std::filesystem::is_directory(game("fresh") + "/saves"));
    EXPECT_EQ(opened(call(open_dir_command, "open_dir",
                          R"({"instanceId":"fresh","sub":"config/my mod"})")),
              game("fresh") + "/config/my mod");

    // This command opens the instance's own folder, one level above the "minecraft" folder that
    // `open_dir` starts from.
    EXPECT_EQ(
        opened(call(open_instance_dir_command, "open_instance_dir", R"({"instanceId":"other"})")),
        (data_ / "instances" / "other").string());
    EXPECT_TRUE(std::filesystem::is_directory(data_ / "instances" / "other"));
}

TEST_F(Open, PathsThatLeaveTheInstanceAreRefused) {
    // "saves/../../x" begins inside the game folder but climbs out: the first ".." returns to it
    // and the second goes above it. The last two are absolute paths, which would replace the base
    // when joined to it.
    for (const char* sub : {"..", "../x", "saves/../../x", "/etc", "//x"}) {
        std::string args = std::string(R"({"instanceId":"inst","sub":)") + quoted(sub) + "}";
        EXPECT_EQ(call(open_dir_command, "open_dir", args),
                  "err refusing to open '" + std::string(sub) +
                      "': it must be a folder inside the game folder");
    }
    // The JSON escape decodes to a real zero character. The expected text needs its length of 3
    // spelled out, because a plain C string would end after "a".
    EXPECT_EQ(call(open_dir_command, "open_dir", R"({"instanceId":"inst","sub":"a\u0000b"})"),
              "err refusing to open '" + std::string("a\0b", 3) +
                  "': it must be a folder inside the game folder");
    // An id that is not a plain folder name is answered as an unknown instance.
    EXPECT_EQ(call(open_dir_command, "open_dir", R"({"instanceId":".."})"),
              "err instance '..' was not found");
    EXPECT_EQ(call(open_instance_dir_command, "open_instance_dir", R"({"instanceId":"a/b"})"),
              "err instance 'a/b' was not found");
    EXPECT_EQ(call(open_dir_command, "open_dir", R"({"instanceId":"inst","sub":7})"),
              "err invalid args `sub` for command `open_dir`: invalid type: integer `7`, expected "
              "a string");
    // The refusals come before any folder is made and before the opener starts, so neither the
    // instances folder nor a record exists.
    EXPECT_FALSE(std::filesystem::exists(data_ / "instances"));
    EXPECT_FALSE(std::filesystem::exists(opened_));
}

TEST_F(Open, RevealOpensTheParent) {
    std::filesystem::create_directories(root_ / "a" / "b");
    std::ofstream(root_ / "a" / "file.txt") << "x";
    // "b/" and "b/." name the folder b, so its parent is a, although `parent_path` of "b/" would
    // give b itself. A file that does not exist still leads to its parent, the root is its own
    // parent, and a relative name is taken from the working directory.
    const std::pair<std::string, std::string> cases[] = {
        {(root_ / "a" / "file.txt").string(), (root_ / "a").string()},
        {(root_ / "a" / "b").string(), (root_ / "a").string()},
        {(root_ / "a" / "b/").string(), (root_ / "a").string()},
        {(root_ / "a" / "b/.").string(), (root_ / "a").string()},
        {(root_ / "gone" / "never.txt").string(), (root_ / "gone").string()},
        {"/", "/"},
        {"/top", "/"},
        {"rel.txt", std::filesystem::current_path().string()},
    };
    for (const auto& [path, want] : cases)
        EXPECT_EQ(
            opened(call(reveal_path_command, "reveal_path", R"({"path":)" + quoted(path) + "}")),
            want)
            << path;
}

TEST_F(Open, AMissingOpenerIsReported) {
    set("PATH", root_ / "nowhere");
    // `PATH` now names a folder without the opener. The check asks for the program's name in the
    // message and leaves the rest of the wording open.
    std::string answer =
        call(open_instance_dir_command, "open_instance_dir", R"({"instanceId":"x"})");
    EXPECT_TRUE(answer.starts_with("err ") && answer.find("xdg-open") != std::string::npos)
        << answer;
}

}  // namespace
}  // namespace app
