// The terminal shim in a scratch HOME, the collection of this start's link or command line,
// and the menu commands.
#include "app/commands/cli.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/frame/setup.hpp"
#include "app/testing/scratch_home.hpp"
#include "app/testing/test_doubles.hpp"
#include "platform/process.hpp"

namespace app {
namespace {

// Calls the command handlers directly, without a dispatcher, and folds each result into one
// string, "ok <json>" or "err <text>", so that a test can compare the whole answer at once.
class Cli : public testing::ScratchHome {
protected:
    // Not this test's own program: the shim names what set-up found, not what runs now.
    Cli() { state_.executable = exe_; }

    std::string call(SyncHandler handler, std::string_view name, std::string_view args = "{}") {
        auto value = json::parse_value(args);
        EXPECT_TRUE(value);
        Args a(name, *value, false);
        Services services{state_, events_, main_, workers_};
        auto r = handler(a, services);
        return r ? "ok " + *r : "err " + r.error();
    }
    std::string status() { return call(cli_status_command, "cli_status"); }
    std::string install() { return call(install_cli_command, "install_cli"); }
    std::string uninstall() { return call(uninstall_cli_command, "uninstall_cli"); }
    // Where install_cli writes. Status and uninstall look at second() as well.
    std::filesystem::path first() { return home_ / ".local" / "bin" / "vexora"; }
    std::filesystem::path second() { return data_ / "bin" / "vexora"; }
    // The placeholder makes a missing file show up as a failed comparison rather than as an
    // exception from an empty result.
    static std::string text_of(const std::filesystem::path& p) {
        return platform::read_file(p).value_or("(unreadable)");
    }
    // Creates the parent folders first, since an output stream doesn't make them, and replaces
    // what the file held before.
    void put(const std::filesystem::path& p, const std::string& text) {
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    // A shim of a launcher that was installed elsewhere before.
    void put_shim(const std::filesystem::path& p) { put(p, shim_script("/old/place/vexora")); }

    // The space in the folder name makes the installed shim depend on quoting. No file is created
    // at this path.
    const std::filesystem::path exe_ = "/opt/Vexora Launcher/vexora";

    testing::RecordingEvents events_;
    testing::InlineMainThread main_;
    Workers workers_;
};

// Runs a real shim through /bin/sh, so the shell itself judges the quoting.
TEST_F(Cli, ShimPassesEveryArgumentToTheExecutable) {
    // An executable in a folder whose name needs quoting, which prints its arguments.
    std::filesystem::path dir = root_ / "it's $HOME \"x\" `y`";
    // Quotes, `$HOME`, backticks and spaces would each be split or expanded in an unquoted path.
    // Single quotes keep all of them literal except the single quote itself.
    std::filesystem::create_directories(dir);
    std::filesystem::path exe = dir / "launcher";
    // One bracketed line per argument: an empty argument shows as [] and a split one as two lines.
    // The unnamed stream closes at the end of the statement, which matters because Linux refuses
    // to run a file that is still open for writing.
    std::ofstream(exe) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done\n";
    ::chmod(exe.c_str(), 0755);
    std::filesystem::path shim = root_ / "vexora";
    std::ofstream(shim) << shim_script(exe);
    ::chmod(shim.c_str(), 0755);

    platform::SpawnOptions options;
    options.stdout_ = platform::Stdio::truncate_to(root_ / "out");
    auto child =
        platform::spawn({shim.string(), "world", "My Base", "$HOME", "it's", "", "-x"}, options);
    ASSERT_TRUE(child) << child.error();
    EXPECT_EQ(child->wait(), 0);
    // Read after wait(), when the child has written all its output. `$HOME` comes out unexpanded
    // and the empty argument is kept, which is what the quoted "$@" in the shim gives.
    EXPECT_EQ(*platform::read_file(root_ / "out"),
              "[world]\n[My Base]\n[$HOME]\n[it's]\n[]\n[-x]\n");
    // Nothing can be escaped inside single quotes, so a quote in the path becomes '\'': close,
    // escaped quote, reopen. Thus /a'b is written as '/a'\''b'. `exec` replaces the shell, so the
    // launcher's exit status is the one the caller sees.
    EXPECT_EQ(shim_script("/a'b"), "#!/bin/sh\nexec '/a'\\''b' \"$@\"\n");
}

// shim_executable undoes shim_script: it gives back the path for a text that shim_script could
// have written, and nothing for other texts. Status and uninstall need this to tell a shim from a
// user's file.
TEST(ShimScript, RecognisedOnlyInItsExactForm) {
    for (const char* exe : {"/opt/vexora/vexora", "/a'b", "/''", "/x y/$HOME \"q\"\n`z`"})
        EXPECT_EQ(shim_executable(shim_script(exe)), std::filesystem::path(exe)) << exe;
    const std::string ours = shim_script("/x");
    // Each text misses the form in its own way. In '/a'b' the inner quote ends the path early; in
    // '/a'\'' the last quote reopens the path and nothing closes it. A check of just the first and
    // last characters would accept the one with two exec commands.
    const std::string others[] = {
        "",
        "old",
        ours.substr(0, ours.size() - 1),  // no final line end
        ours + "rm -rf ~\n",
        "#!/bin/bash\nexec '/x' \"$@\"\n",
        "#!/bin/sh\nexec /x \"$@\"\n",
        "#!/bin/sh\nexec '' \"$@\"\n",
        "#!/bin/sh\nexec '/a'b' \"$@\"\n",
        // Ends as ours does, but runs something else first.
        "#!/bin/sh\nexec '/x' \"$@\"; rm -rf ~; exec '/y' \"$@\"\n",
        "#!/bin/sh\nexec '/a'\\'' \"$@\"\n",
    };
    for (const auto& text : others) EXPECT_FALSE(shim_executable(text)) << text;
}

TEST_F(Cli, InstallReportAndRemove) {
    EXPECT_EQ(status(), R"(ok {"installed":false,"path":null})");
    EXPECT_EQ(uninstall(), "err the vexora command isn't installed");

    // The answer is a JSON string, hence the quotes inside the expected text.
    std::string answer =
        "ok \"" + first().string() + " - open a new terminal, then run `vexora <command>`\"";
    EXPECT_EQ(install(), answer);
    EXPECT_EQ(text_of(first()), shim_script(exe_));
    // Everyone may read and run the shim, but just the owner may write it. The mask drops the
    // set-id and sticky bits from the comparison.
    EXPECT_EQ(std::filesystem::status(first()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms(0755));
    // A second install replaces the shim.
    std::ofstream(first()) << "stale";
    EXPECT_EQ(install(), answer);
    EXPECT_EQ(text_of(first()), shim_script(exe_));
    EXPECT_EQ(status(), R"(ok {"installed":true,"path":")" + first().string() + R"("})");

    // Both places hold a shim: both go, the second is answered.
    put_shim(second());
    EXPECT_EQ(uninstall(), "ok \"" + second().string() + "\"");
    EXPECT_FALSE(std::filesystem::exists(first()) || std::filesystem::exists(second()));
    EXPECT_EQ(status(), R"(ok {"installed":false,"path":null})");

    // Only one of them; a shim naming another executable is still the launcher's.
    put_shim(second());
    EXPECT_EQ(status(), R"(ok {"installed":true,"path":")" + second().string() + R"("})");
    EXPECT_EQ(uninstall(), "ok \"" + second().string() + "\"");
    put_shim(first());
    EXPECT_EQ(uninstall(), "ok \"" + first().string() + "\"");

    // Without an executable from set-up there is nothing to name.
    state_.executable = std::unexpected(std::string("cannot find the running executable: gone"));
    // The error kept in the state becomes the command's error word for word, and no shim is
    // written.
    EXPECT_EQ(install(), "err cannot find the running executable: gone");
    EXPECT_FALSE(std::filesystem::exists(first()));
}

TEST_F(Cli, ThePackagesCopyIsOnPathAlready) {
    const std::filesystem::path prefix = root_ / "usr";
    put(prefix / "bin" / "vexora", "launcher");
    // This file under the same prefix as bin marks a packaged launcher. install_cli then reports
    // the packaged program instead of writing a shim.
    put(prefix / "share" / "vexora" / "package-manager", "dpkg\n");
    // Even while the package manager has replaced the running file.
    for (const char* name : {"vexora", "vexora (deleted)"}) {
        // Linux adds " (deleted)" to the path of a running program whose file was removed or
        // replaced. The answer must still name the plain path.
        state_.executable = prefix / "bin" / name;
        EXPECT_EQ(install(),
                  "ok \"vexora is installed by the package manager and already on PATH at " +
                      (prefix / "bin" / "vexora").string() + "; nothing to install\"");
    }
    EXPECT_FALSE(std::filesystem::exists(first()));
    EXPECT_FALSE(std::filesystem::exists(home_ / ".local" / "bin"));
}

TEST_F(Cli, OtherFilesAtTheShimsPlaceAreLeftAlone) {
    const std::string mine = "#!/bin/sh\necho my own vexora tool\n";
    const std::string refused =
        "err " + first().string() + " is not the launcher's command; leaving it alone";
    const std::string not_installed = R"(ok {"installed":false,"path":null})";
    // Begins with a complete shim and goes on for 70000 more characters, so a match on the
    // beginning alone would wrongly claim it.
    const std::string big = shim_script("/x") + std::string(70000, '#');

    for (const std::string& text : {mine, std::string(), big}) {
        put(first(), text);
        EXPECT_EQ(status(), not_installed);
        EXPECT_EQ(uninstall(), refused);
        EXPECT_EQ(text_of(first()), text);
    }

    // Beside a shim of ours in the second place: only that one goes.
    put(first(), mine);
    put_shim(second());
    EXPECT_EQ(status(), R"(ok {"installed":true,"path":")" + second().string() + R"("})");
    EXPECT_EQ(uninstall(), "ok \"" + second().string() + "\"");
    EXPECT_EQ(text_of(first()), mine);
    EXPECT_FALSE(std::filesystem::exists(second()));

    // A link to a shim and a folder are not files that install_cli writes.
    std::filesystem::remove(first());
    put_shim(root_ / "elsewhere");
    // The target is a genuine shim, yet the link is refused: the entry itself is judged, not what
    // it points to.
    std::filesystem::create_symlink(root_ / "elsewhere", first());
    EXPECT_EQ(status(), not_installed);
    EXPECT_EQ(uninstall(), refused);
    EXPECT_TRUE(std::filesystem::is_symlink(first()));
    // Removes the link and not its target, which frees the name for the folder.
    std::filesystem::remove(first());
    std::filesystem::create_directories(first());
    EXPECT_EQ(status(), not_installed);
    EXPECT_EQ(uninstall(), refused);
    EXPECT_TRUE(std::filesystem::is_directory(first()));
}

// A missing, empty or relative HOME counts as no home at all. The shim in second() is then neither
// reported nor removed, although it exists throughout.
TEST_F(Cli, WithoutAUsableHome) {
    put_shim(second());
    // The cast gives the list one element type; a bare nullptr beside string literals would not
    // compile.
    for (const char* home : {static_cast<const char*>(nullptr), "", "relative/home"}) {
        if (home)
            setenv("HOME", home, 1);
        else
            unsetenv("HOME");
        EXPECT_EQ(install(), "err environment variable not found");
        EXPECT_EQ(status(), R"(ok {"installed":false,"path":null})");
        EXPECT_EQ(uninstall(), "err the vexora command isn't installed");
    }
    // The byte FF never occurs in UTF-8. The error shows it and the line end as the escapes \xFF
    // and \n, so the message itself stays printable.
    setenv("HOME", "/tmp/h\xFFme\n", 1);
    EXPECT_EQ(install(), R"(err environment variable was not valid unicode: "/tmp/h\xFFme\n")");
    EXPECT_EQ(status(), R"(ok {"installed":false,"path":null})");
    EXPECT_TRUE(std::filesystem::exists(second()));
}

TEST_F(Cli, ReadyHandsOutEachValueOnce) {
    ASSERT_TRUE(setup_data(state_, workers_, {"world", "backup", "My Base"}));
    EXPECT_TRUE(workers_.wait_idle(std::chrono::seconds(10)));
    // The words are joined by single spaces, so "My Base" can no longer be told from two separate
    // words.
    EXPECT_EQ(call(cli_ready_command, "cli_ready"),
              R"(ok {"open":null,"command":"world backup My Base"})");
    EXPECT_EQ(call(cli_ready_command, "cli_ready"), R"(ok {"open":null,"command":null})");
    // The link and the command line are separate slots: a link that arrives later is handed out
    // with a null command, and is cleared by that read too.
    state_.pending_link->with([](auto& v) { v = "vexora://open?x=\"1\""; });
    EXPECT_EQ(call(cli_ready_command, "cli_ready"),
              R"(ok {"open":"vexora://open?x=\"1\"","command":null})");
    EXPECT_EQ(call(cli_ready_command, "cli_ready"), R"(ok {"open":null,"command":null})");
}

TEST_F(Cli, MenuCommandsAreRead) {
    // An empty list is valid and unknown keys are ignored. Every error blames the argument
    // `items`; the text after the colon tells a missing argument, a missing field in an entry and
    // a wrong type apart.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"items":[]})", "ok null"},
        {R"({"items":[{"id":"a","label":"A","extra":1}]})", "ok null"},
        {"{}",
         "err invalid args `items` for command `set_menu_commands`: command set_menu_commands "
         "missing required key items"},
        {R"({"items":[{"id":"a"}]})",
         "err invalid args `items` for command `set_menu_commands`: missing field `label`"},
        {R"({"items":{"id":"a","label":"A"}})",
         "err invalid args `items` for command `set_menu_commands`: invalid type: map, expected a "
         "sequence"},
    };
    for (auto [args, want] : cases)
        EXPECT_EQ(call(set_menu_commands_command, "set_menu_commands", args), want) << args;
}

}  // namespace
}  // namespace app
