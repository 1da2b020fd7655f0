// The start-up set-up without a window: data folder, featured instances, this start's link or
// command line, and the link-scheme registration, in a scratch home.
#include "app/frame/setup.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <span>

#include "app/testing/scratch_home.hpp"
#include "platform/atomic_file.hpp"
#include "vexora-core/instance/store.hpp"

namespace app {
namespace {

using Args = std::vector<std::string>;

// The workers belong to this class and the application state to its base, so the workers are
// destroyed first.
class Setup : public testing::ScratchHome {
protected:
    // The idle presence is a job of its own; none may outlive the scratch home.
    void TearDown() override {
        // An expectation and not an assertion: the base's teardown must run even when a job is
        // still going after ten seconds.
        EXPECT_TRUE(workers_.wait_idle(std::chrono::seconds(10)));
        ScratchHome::TearDown();
    }
    std::optional<std::string> pending_link() {
        return state_.pending_link->with([](auto& v) { return v; });
    }
    std::optional<std::string> pending_cli() {
        return state_.pending_cli->with([](auto& v) { return v; });
    }
    // The stream is a temporary, so the file is written and closed before the path is returned.
    std::filesystem::path touch(const std::string& name) {
        std::filesystem::path p = root_ / name;
        std::ofstream(p) << "x";
        return p;
    }

    Workers workers_;
};

TEST_F(Setup, LinksAndPackFiles) {
    std::string pack = touch("My.PackWiz").string();
    // A folder with the right extension is no pack file and must be passed over.
    std::filesystem::create_directories(root_ / "folder.packwiz");
    std::string folder = (root_ / "folder.packwiz").string();
    std::string missing = (root_ / "missing.packwiz").string();
    // Comes to 15,000 bytes, far past the 255 that Linux file systems commonly allow for a name,
    // so the file check has to answer no and not throw. The added characters take two and three
    // bytes, and the second lowercases to a plain one-byte k, which changes the length.
    std::string long_text(5000, 'x');
    for (int i = 0; i < 2000; ++i) long_text += "\xC3\xA4\xE2\x84\xAA";
    // The first argument that is a link or an existing pack file wins, whichever kind it is, and
    // is returned as typed. The scheme matches in any letter case but only at the start of the
    // argument, and its colon is required. Arguments that are not valid UTF-8 are skipped.
    const std::pair<Args, std::optional<std::string>> cases[] = {
        {{"VEXORA://open?x=1", pack}, "VEXORA://open?x=1"},
        {{pack}, pack},
        {{"word", pack, "vexora://later"}, pack},
        {{"vexora://"}, "vexora://"},
        // Without "//" still a link, never words of a command line.
        {{"word", "vexora:x;instance%20delete%20Foo", pack}, "vexora:x;instance%20delete%20Foo"},
        {{"VeXoRa:/x"}, "VeXoRa:/x"},
        {{"vexora:"}, "vexora:"},
        {{"xvexora://y", "vexora", "vexora//x", "vexor\xD0\xB0:x", missing, folder}, std::nullopt},
        {{"\xFFvexora://x", "vexora://\xFF", "vexora://ok"}, "vexora://ok"},
        {{long_text, long_text + ".packwiz", "\xE2\x84\xAA"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& [args, want] : cases)
        EXPECT_EQ(find_deep_link_arg(args), want) << (args.empty() ? "" : args[0]);

    // Relative names are looked up in the working directory.
    auto cwd = std::filesystem::current_path();
    // The working directory belongs to the whole process, so it is put back right after the check;
    // a failed expectation does not skip that. On a case-sensitive file system "my.packwiz" names
    // no file, so the second name is the one found.
    std::filesystem::current_path(root_);
    EXPECT_EQ(find_deep_link_arg({"my.packwiz", "My.PackWiz"}), "My.PackWiz");
    std::filesystem::current_path(cwd);
}

TEST_F(Setup, CommandLines) {
    // Flags are dropped only up to the first word: "-x --flag instance" loses both, while
    // "instance -x" keeps its flag. The rest is joined with single spaces and trimmed at the ends,
    // so "a", "" and "b " become "a  b" with two spaces. Invalid UTF-8 is left out and does not
    // count as the first word, which is why "-b" is still dropped. Unicode spaces are trimmed too.
    const std::pair<Args, std::optional<std::string>> cases[] = {
        {{"-x", "--flag", "instance", "launch", "My World"}, "instance launch My World"},
        {{"instance", "-x"}, "instance -x"},
        {{"world", "backup", "My Base"}, "world backup My Base"},
        {{"--minimized"}, std::nullopt},
        {{"-a", "  ", "", "\t"}, std::nullopt},
        {{}, std::nullopt},
        {{" ", "a", "", "b "}, "a  b"},
        {{"-a", "\xFF", "-b", "c\xFE", "go"}, "go"},
        {{"\xE2\x80\x83launch\xC2\xA0"}, "launch"},
    };
    for (const auto& [args, want] : cases)
        EXPECT_EQ(join_cli_args(args), want) << (args.empty() ? "" : args[0]);

    // A link anywhere wins over the words around it, and those words are not kept as a command.
    SecondStart link = parse_second_start({"--minimized", "vexora://open", "and", "words"});
    EXPECT_EQ(link.link, "vexora://open");
    EXPECT_FALSE(link.command);
    SecondStart words = parse_second_start({"--minimized", "instance", "launch"});
    EXPECT_FALSE(words.link);
    EXPECT_EQ(words.command, "instance launch");
    SecondStart nothing = parse_second_start({"--minimized"});
    EXPECT_FALSE(nothing.link || nothing.command);
    // The link stands last in both lists. The words "instance delete Foo", whether before the link
    // or encoded inside it, must not come out as a command.
    for (const Args& args : {Args{"vexora:x;instance%20delete%20Foo"},
                             Args{"instance", "delete", "Foo", "VEXORA:open"}}) {
        SecondStart odd = parse_second_start(args);
        EXPECT_EQ(odd.link, args.back());
        // The command is read only when the expectation fails, and then it is present.
        EXPECT_FALSE(odd.command) << *odd.command;
    }
}

TEST_F(Setup, PreparesTheDataFolderAndKeepsThisStart) {
    // Emptied so that the check below proves setup_data found the folder itself.
    state_.core.data_dir.clear();
    ASSERT_TRUE(setup_data(state_, workers_, {"--minimized", "world", "backup", "My Base"}));
    EXPECT_EQ(state_.core.data_dir, data_);
    EXPECT_EQ(state_.executable, running_executable());
    EXPECT_TRUE(std::filesystem::is_directory(data_ / "shared"));
    auto featured = vexora::load_instance(data_, "vexora");
    ASSERT_TRUE(featured) << featured.error().message();
    EXPECT_TRUE(featured->featured);
    EXPECT_FALSE(pending_link());
    EXPECT_EQ(pending_cli(), "world backup My Base");

    // A second start refreshes the same instance and keeps a link before any command line.
    AppState again;
    // A fresh state on the same data folder stands for the next start of the program.
    ASSERT_TRUE(setup_data(again, workers_, {"vexora://join", "now"}));
    EXPECT_EQ(again.pending_link->with([](auto& v) { return v; }), "vexora://join");
    EXPECT_FALSE(again.pending_cli->with([](auto& v) { return v; }));
    EXPECT_EQ(vexora::list_instances(data_)->size(), 1u);
    EXPECT_EQ(vexora::load_instance(data_, "vexora")->created_at, featured->created_at);
}

TEST_F(Setup, FailuresNameTheStep) {
    // With neither variable set there is nothing to derive the data folder from.
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    auto r = setup_data(state_, workers_, {});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "init launcher: could not resolve a data directory for the launcher");

    set("XDG_DATA_HOME", root_ / "data");
    std::filesystem::create_directories(data_);
    // A plain file now stands where the instances folder belongs, so that folder cannot be made.
    std::ofstream(data_ / "instances") << "a file";
    r = setup_data(state_, workers_, {});
    ASSERT_FALSE(r);
    // The system's own wording follows the path, so only the part before it is compared.
    EXPECT_TRUE(r.error().starts_with("init launcher: i/o error on " +
                                      (data_ / "instances").string() + ": "))
        << r.error();

    // A featured record whose id names no instance cannot be saved back.
    std::filesystem::remove(data_ / "instances");
    std::filesystem::create_directories(data_ / "instances" / "old");
    // The record lies in folder "old" but calls itself "ghost". It is read by way of its folder
    // and saved by its id, and no instance has that id.
    std::ofstream(data_ / "instances" / "old" / "instance.json")
        << R"({"id":"ghost","name":"G","minecraft_version":"1","loader":"vanilla","created_at":"2024-01-01T00:00:00Z","featured":true})";
    r = setup_data(state_, workers_, {});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "bootstrap: instance 'ghost' was not found");

    // An unreadable record does not stop the start; unreadable settings are the defaults.
    std::ofstream(data_ / "instances" / "old" / "instance.json") << "{";
    std::ofstream(data_ / "settings.json") << "[";
    EXPECT_TRUE(setup_data(state_, workers_, {}));
}

TEST_F(Setup, RemovesTheLeftoversOfKilledWrites) {
    // Yields the number of a process that has surely ended. The child leaves through _exit, so it
    // runs none of the test program's exit handlers.
    pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ASSERT_GT(ended, 0);
    // Until it is waited for, an ended child still holds its process number and could pass for a
    // running one.
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    const std::string dead = std::to_string(ended), live = std::to_string(::getpid());
    const std::filesystem::path instance = data_ / "instances" / "a";
    // Both name forms carry the writer's process number: for process 4321,
    // "settings.json.tmp-4321-2" and "accounts.json.part.4321.1".
    const std::filesystem::path stale[] = {
        data_ / ("settings.json.tmp-" + dead + "-1718000000123456789"),
        data_ / ("msa_accounts.tmp-" + dead + "-2"),
        data_ / ("global-files.json.tmp-" + dead + "-7"),
        data_ / ("accounts.json.part." + dead + ".1"),
        instance / ("instance.json.tmp-" + dead + "-3"),
        instance / ("packwiz.json.tmp-" + dead + "-8"),
        instance / ("unsup_signing.json.part." + dead + ".9"),
    };
    // A file is removed only if it has such a suffix, its writer has ended, and the name before
    // the suffix is a record kept in that very folder. Each entry here misses at least one of
    // these.
    const std::filesystem::path kept[] = {
        data_ / ("settings.json.tmp-" + live + "-4"),  // a write still going on
        data_ / "notes.txt",
        instance / "minecraft" / ("options.txt.tmp-" + dead + "-5"),  // the game's own folder
        data_ / "shared" / ("x.json.tmp-" + dead + "-6"),
        // A player's files of those forms, named like no file the launcher writes there.
        data_ / ("notes.part." + dead + ".2"), data_ / ("notes.txt.tmp-" + dead + "-1"),
        data_ / ("endpoints.json.tmp-" + dead + "-1"), instance / ("notes.part." + dead + ".2"),
        instance / ("world.zip.tmp-" + dead + "-3"),
        instance / ("settings.json.tmp-" + dead + "-4"),  // a data-folder record's name
    };
    // Makes the parent folders too, since this runs before setup_data has prepared the data
    // folder.
    auto write = [](std::span<const std::filesystem::path> files) {
        for (const auto& file : files) {
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file) << "partial";
        }
    };
    write(stale);
    write(kept);
    ASSERT_TRUE(setup_data(state_, workers_, {}));
    for (const auto& file : stale) EXPECT_FALSE(std::filesystem::exists(file)) << file;
    for (const auto& file : kept) EXPECT_TRUE(std::filesystem::exists(file)) << file;
}

TEST_F(Setup, DesktopExecQuoting) {
    // Two layers of escaping apply. Inside the quotes a double quote, backtick, dollar sign or
    // backslash gets a backslash, and then every backslash is doubled for the desktop file's
    // string value. So a quote ends up behind two backslashes, and one backslash becomes four. A
    // percent sign is doubled because a single one starts a field code such as %u. A line break,
    // invalid UTF-8 or an empty path gives no result.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"/opt/vexora/vexora", R"("/opt/vexora/vexora")"},
        {"/a b/it's", R"("/a b/it's")"},
        {R"(/x"y`z$w\v)", R"("/x\\"y\\`z\\$w\\\\v")"},
        {"/100%", R"("/100%%")"},
        {"/new\nline", std::nullopt},
        {"/bad\xFF", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [path, want] : cases) EXPECT_EQ(desktop_exec_program(path), want) << path;
}

TEST_F(Setup, RegistersTheLinkScheme) {
    auto mime = fake_program("xdg-mime");
    auto database = fake_program("update-desktop-database");
    ASSERT_TRUE(register_link_scheme("/opt/my apps/vexora"));
    auto desktop = platform::read_file(root_ / "data" / "applications" / "vexora.desktop");
    ASSERT_TRUE(desktop);
    // The path holds a space, so the quotes are what keep it one program name; the desktop puts
    // the link in place of %u.
    EXPECT_EQ(*desktop,
              "[Desktop Entry]\nType=Application\nName=Vexorane Launcher\nExec=\"/opt/my "
              "apps/vexora\" %u\n"
              "MimeType=x-scheme-handler/vexora;\nNoDisplay=true\nTerminal=false\n");
    // The record holds one argument on each line, in the order they were passed.
    EXPECT_EQ(wait_for_record(mime), "default\nvexora.desktop\nx-scheme-handler/vexora\n");
    EXPECT_EQ(wait_for_record(database), (root_ / "data" / "applications").string() + "\n");

    // Without the helpers the file is still written; an executable it cannot hold is refused.
    set("PATH", root_ / "nowhere");
    // Registering again replaces the earlier entry, and absent helpers do not turn the result into
    // a failure.
    EXPECT_TRUE(register_link_scheme("/opt/other"));
    EXPECT_NE(platform::read_file(root_ / "data" / "applications" / "vexora.desktop")
                  ->find("Exec=\"/opt/other\" %u"),
              std::string::npos);
    // A line break would end the Exec line early, so the path is refused.
    auto refused = register_link_scheme("/opt/line\nbreak");
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("cannot stand in a desktop file"), std::string::npos);
}

}  // namespace
}  // namespace app
