/*
 * Starts real programs and checks what they receive and how their end is reported. The Spawn tests
 * cover arguments, streams, folder, environment and inherited state, mostly by sending output to a
 * temporary file and reading it after run() has waited for the child. The Child tests cover
 * waiting, killing, moving and dropping a running process, and the Pipe test hands a descriptor to
 * a child. The commands and the /proc lookups assume a Linux system.
 */
#include "platform/process.hpp"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/pipe.hpp"
#include "test_kit/files.hpp"
#include "test_kit/scoped_env.hpp"

namespace platform {
namespace {

using test_kit::contents;
using test_kit::ScopedEnv;
using test_kit::TempDir;
using test_kit::write_file;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Spawns and waits, so output files are complete when it returns. A failed spawn or wait is
// recorded as a test failure and gives -1, a value that no expected exit code here uses.
int run(const std::vector<std::string>& argv, const SpawnOptions& options = {}) {
    auto child = spawn(argv, options);
    EXPECT_TRUE(child) << (child ? "" : child.error());
    if (!child) {
        return -1;
    }
    const auto code = child->wait();
    EXPECT_TRUE(code) << (code ? "" : code.error());
    return code.value_or(-1);
}

int sh(const std::string& script, const SpawnOptions& options = {}) {
    return run({"/bin/sh", "-c", script}, options);
}

TEST(Spawn, ReportsExitCodesAndSignals) {
    EXPECT_EQ(sh("exit 0"), 0);
    EXPECT_EQ(sh("exit 3"), 3);
    // $$ is the shell's own process id, so the shell ends by signal and not by exit. Such an end
    // is reported as 128 plus the signal number: 128 + 15 = 143 for SIGTERM.
    EXPECT_EQ(sh("kill -TERM $$"), 128 + SIGTERM);
    EXPECT_EQ(run({"false"}), 1);  // found on PATH
}

TEST(Spawn, ArgumentsReachTheProgramUntouchedByAShell) {
    TempDir temp;
    const auto out = temp.path() / "out";
    SpawnOptions options;
    options.stdout_ = Stdio::truncate_to(out);
    // printf repeats its format for each remaining argument, so every bracket pair in the output
    // marks one separate argument. A shell in between would have expanded $HOME and * and removed
    // the quotes.
    EXPECT_EQ(run({"printf", "[%s]", "a b", "$HOME", "*", "'q'"}, options), 0);
    EXPECT_EQ(contents(out), "[a b][$HOME][*]['q']");
}

TEST(Spawn, StreamsGoToFilesOrTheNullDevice) {
    TempDir temp;
    const auto log = temp.path() / "log";
    const auto input = temp.path() / "input";
    write_file(input, "from a file\n");

    SpawnOptions options;
    // Both streams name the same file. Appending makes each write land at the current end, so
    // neither stream overwrites the other, and the second run adds to the first.
    options.stdout_ = Stdio::append_to(log);
    options.stderr_ = Stdio::append_to(log);
    EXPECT_EQ(sh("echo one; echo two >&2", options), 0);
    EXPECT_EQ(sh("echo three", options), 0);
    EXPECT_EQ(contents(log), "one\ntwo\nthree\n");

    options.stdin_ = Stdio::truncate_to(input);  // read, never truncated
    options.stdout_ = Stdio::truncate_to(log);
    EXPECT_EQ(run({"cat"}, options), 0);
    EXPECT_EQ(contents(log), "from a file\n");
    EXPECT_EQ(contents(input), "from a file\n");

    // cat meets end of file at once and writes nothing, yet the log still has to be emptied,
    // because stdout_ is still set to truncate.
    options.stdin_ = Stdio::null_device();
    EXPECT_EQ(run({"cat"}, options), 0);
    EXPECT_EQ(contents(log), "");
}

TEST(Spawn, RunsInTheGivenFolder) {
    TempDir temp;
    const auto out = temp.path() / "out";
    SpawnOptions options;
    options.cwd = temp.path();
    options.stdout_ = Stdio::truncate_to(out);
    EXPECT_EQ(sh("pwd -P", options), 0);
    // pwd -P prints the path with symbolic links resolved, so the expected path has to be made
    // canonical too in case the temporary folder lies behind a link.
    EXPECT_EQ(contents(out), std::filesystem::canonical(temp.path()).string() + "\n");
}

TEST(Spawn, EnvironmentIsInheritedWithOverrides) {
    TempDir temp;
    ScopedEnv env;
    env.set("VEXORA_KEPT", "kept");
    env.set("VEXORA_REPLACED", "old");
    const auto out = temp.path() / "out";
    SpawnOptions options;
    options.stdout_ = Stdio::truncate_to(out);
    // The last of two settings for one name wins. grep -c counts the entries actually in the
    // child's environment, so its 1 shows that the inherited value and the earlier setting were
    // replaced and not merely shadowed.
    options.env_set = {
        {"VEXORA_REPLACED", "first"}, {"VEXORA_ADDED", "a=b"}, {"VEXORA_REPLACED", "last"}};
    EXPECT_EQ(sh("echo \"$VEXORA_KEPT|$VEXORA_REPLACED|$VEXORA_ADDED\"; env | grep -c "
                 "'^VEXORA_REPLACED='",
                 options),
              0);
    EXPECT_EQ(contents(out), "kept|last|a=b\n1\n");
}

TEST(Spawn, DroppedPrefixesLeaveInheritedVariablesOut) {
    TempDir temp;
    ScopedEnv env;
    // The names probe the match from each side: dyld_x differs in case and XDYLD_Y has the prefix
    // only in the middle, so both must survive, while DYLD_SET is dropped as inherited but set
    // again by the caller.
    env.set("DYLD_LIBRARY_PATH", "/x");
    env.set("DYLD_X", "x");
    env.set("dyld_x", "lower");
    env.set("XDYLD_Y", "inner");
    env.set("DYLD_SET", "inherited");
    const auto out = temp.path() / "out";
    SpawnOptions options;
    options.stdout_ = Stdio::truncate_to(out);
    options.env_drop_prefixes = {"DYLD_"};
    options.env_set = {{"DYLD_SET", "given"}};  // the caller's own setting stays
    EXPECT_EQ(run({"env"}, options), 0);
    std::vector<std::string> seen;
    std::istringstream lines(contents(out));
    for (std::string line; std::getline(lines, line);) {
        seen.push_back(line);
    }
    EXPECT_THAT(seen, Not(Contains(StartsWith("DYLD_LIBRARY_PATH="))));
    EXPECT_THAT(seen, Not(Contains(StartsWith("DYLD_X="))));
    EXPECT_THAT(seen, Contains("dyld_x=lower"));
    EXPECT_THAT(seen, Contains("XDYLD_Y=inner"));
    EXPECT_THAT(seen, Contains("DYLD_SET=given"));
    EXPECT_THAT(seen, Not(Contains("DYLD_SET=inherited")));
    EXPECT_THAT(seen, Contains(StartsWith("HOME=")));  // everything else is inherited
}

TEST(Spawn, DescriptorsAndIgnoredSignalsAreNotPassedOn) {
    TempDir temp;
    const int leaked = ::open(temp.path().c_str(), O_RDONLY);  // deliberately without O_CLOEXEC
    // Descriptors 0 to 2 are the standard streams, which the child has anyway, so a lower number
    // would make the check below meaningless.
    ASSERT_GE(leaked, 3);
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);

    const auto out = temp.path() / "out";
    SpawnOptions options;
    options.stdout_ = Stdio::truncate_to(out);
    EXPECT_EQ(run({"grep", "^SigIgn", "/proc/self/status"}, options), 0);
    // Only the classic signals: glibc itself ignores its two internal real-time ones.
    const auto ignored =
        std::stoull(contents(out).substr(std::string_view("SigIgn:").size()), nullptr, 16);
    // The mask keeps bits 0 to 30, which are signals 1 to 31.
    EXPECT_EQ(ignored & ((1ull << 31) - 1), 0u) << contents(out);
    // The child's shell looks in its own descriptor table; test exits with 1 when the entry does
    // not exist.
    EXPECT_EQ(sh("test -e /proc/self/fd/" + std::to_string(leaked)), 1);

    ::sigaction(SIGPIPE, &previous, nullptr);
    ::close(leaked);
}

TEST(Spawn, ErrorsNameTheProgramAndTheReason) {
    TempDir temp;
    const auto missing = spawn({"vexora-no-such-program", "arg"});
    ASSERT_FALSE(missing);
    EXPECT_THAT(missing.error(), HasSubstr("'vexora-no-such-program'"));
    EXPECT_THAT(missing.error(), HasSubstr("No such file or directory"));

    const auto by_path = spawn({(temp.path() / "absent").string()});
    ASSERT_FALSE(by_path);
    EXPECT_THAT(by_path.error(), HasSubstr((temp.path() / "absent").string()));

    write_file(temp.path() / "script", "#!/bin/sh\n");  // not executable
    const auto denied = spawn({(temp.path() / "script").string()});
    ASSERT_FALSE(denied);
    EXPECT_THAT(denied.error(), HasSubstr("Permission denied"));

    SpawnOptions options;
    options.cwd = temp.path() / "gone";
    const auto no_cwd = spawn({"/bin/true"}, options);
    ASSERT_FALSE(no_cwd);
    // /bin/true is not at fault here, so the message has to name the folder that could not be
    // entered.
    EXPECT_THAT(no_cwd.error(), HasSubstr((temp.path() / "gone").string()));

    // An empty argument list has no program to run and must give an error.
    EXPECT_FALSE(spawn({}));

    // The system's reason alone, for callers that word the failure themselves.
    const auto detailed = spawn_process({(temp.path() / "absent").string()});
    ASSERT_FALSE(detailed);
    EXPECT_EQ(detailed.error().reason, "No such file or directory");
    EXPECT_EQ(detailed.error().text, by_path.error());
}

TEST(Child, TerminatingSignalIsKnownOnceTheEndIsSeen) {
    auto killed = spawn({"sleep", "30"});
    ASSERT_TRUE(killed);
    EXPECT_EQ(killed->terminating_signal(), std::nullopt);  // still running
    killed->kill();
    // No wait() comes in between: the signal has to be known as soon as kill() has returned.
    EXPECT_EQ(killed->terminating_signal(), SIGKILL);
    Child moved = std::move(*killed);
    EXPECT_EQ(moved.terminating_signal(), SIGKILL);
    // The recorded end moves along with the child, leaving the source with nothing to report.
    EXPECT_EQ(killed->terminating_signal(), std::nullopt);

    auto terminated = spawn({"/bin/sh", "-c", "kill -TERM $$"});
    ASSERT_TRUE(terminated);
    std::optional<int> code;
    // Polls for at most about five seconds, so a child that never ends fails the test instead of
    // hanging it.
    for (int i = 0; i < 500 && !code; ++i) {
        code = terminated->try_wait();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(code, 128 + SIGTERM);
    EXPECT_EQ(terminated->terminating_signal(), SIGTERM);

    // An exit code of 128 + n chosen by the program is no signal.
    for (const int exit_code : {0, 3, 128 + SIGTERM}) {
        auto normal = spawn({"/bin/sh", "-c", "exit " + std::to_string(exit_code)});
        ASSERT_TRUE(normal);
        EXPECT_EQ(normal->wait(), exit_code);
        EXPECT_EQ(normal->terminating_signal(), std::nullopt) << exit_code;
    }
}

TEST(Pipe, EndsCloseOnExecAndCarryBytes) {
    auto pipe = make_pipe();
    ASSERT_TRUE(pipe) << pipe.error();
    EXPECT_NE(::fcntl(pipe->read.get(), F_GETFD) & FD_CLOEXEC, 0);
    EXPECT_NE(::fcntl(pipe->write.get(), F_GETFD) & FD_CLOEXEC, 0);

    // Handed to a child explicitly, the write end is its standard output there.
    SpawnOptions options;
    options.stdout_ = Stdio::from_descriptor(pipe->write.get());
    EXPECT_EQ(run({"printf", "through"}, options), 0);
    // With the parent's copy closed and the child gone, no writer is left, so the read below would
    // see end of file instead of blocking if nothing had arrived.
    pipe->write.close();
    char buffer[16] = {};
    // "through" is 7 bytes; the zeroed 16-byte buffer leaves a terminator behind them for the
    // string built next.
    EXPECT_EQ(::read(pipe->read.get(), buffer, sizeof buffer), 7);
    EXPECT_EQ(std::string(buffer), "through");
}

TEST(Child, TryWaitAndKill) {
    auto child = spawn({"sleep", "30"});
    ASSERT_TRUE(child) << child.error();
    EXPECT_GT(child->pid(), 0);
    EXPECT_EQ(child->try_wait(), std::nullopt);
    child->kill();
    // A single try_wait() must already see the end here, with no polling: 128 + 9 = 137.
    EXPECT_EQ(child->try_wait(), 128 + SIGKILL);
    EXPECT_EQ(child->wait(), 128 + SIGKILL);  // the result is kept

    auto quick = spawn({"/bin/sh", "-c", "exit 5"});
    ASSERT_TRUE(quick);
    std::optional<int> code;
    for (int i = 0; i < 500 && !code; ++i) {
        code = quick->try_wait();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(code, 5);
}

TEST(Child, KillingTheGroupAlsoEndsWhatTheChildStarted) {
    TempDir temp;
    const auto pid_file = temp.path() / "pid";
    SpawnOptions options;
    // Gives kill_group() a group to signal that holds the shell and its sleep but not the test
    // process.
    options.own_process_group = true;
    // Should the grandchild outlive the test, it holds no reader's pipe open.
    options.stdout_ = Stdio::null_device();
    options.stderr_ = Stdio::null_device();
    // The shell writes the id of its background sleep and renames the file into place, so the
    // polling loop never reads a partial number. The closing wait keeps the shell alive until the
    // group is killed; otherwise it would exit normally and the SIGKILL check would fail.
    auto child = spawn({"/bin/sh", "-c",
                        "sleep 60 & echo $! > '" + pid_file.string() + ".tmp'; mv '" +
                            pid_file.string() + ".tmp' '" + pid_file.string() + "'; wait"},
                       options);
    ASSERT_TRUE(child) << child.error();
    for (int i = 0; i < 1000 && !std::filesystem::exists(pid_file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const pid_t started = std::stoi(contents(pid_file));
    child->kill_group();
    EXPECT_EQ(child->wait(), 128 + SIGKILL);
    // Gone, or dead and not yet reaped by whoever inherited it.
    const auto ended = [&] {
        std::ifstream stat("/proc/" + std::to_string(started) + "/stat");
        std::string pid, name, state;
        return !(stat >> pid >> name >> state) || state == "Z";
    };
    bool dead = false;
    for (int i = 0; i < 500 && !(dead = ended()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(dead);
}

TEST(Child, MovesOwnershipAndReapsWhatIsDropped) {
    auto started = spawn({"/bin/sh", "-c", "exit 7"});
    ASSERT_TRUE(started);
    Child moved = std::move(*started);
    // The moved-from child no longer refers to a process: its id is -1 and wait() gives an error,
    // so only the new owner can collect the exit code 7.
    EXPECT_EQ(started->pid(), -1);
    EXPECT_FALSE(started->wait());
    EXPECT_EQ(moved.wait(), 7);

    pid_t pid = -1;
    {
        // The short sleep makes it likely that the child is still running when its owner goes out
        // of scope.
        auto dropped = spawn({"/bin/sh", "-c", "sleep 0.1"});
        ASSERT_TRUE(dropped);
        pid = dropped->pid();
    }  // must not block; the child is reaped in the background, leaving no zombie
    bool gone = false;
    for (int i = 0; i < 1000 && !gone; ++i) {
        // Signal 0 delivers nothing and only asks whether the process exists. A zombie still
        // exists for this call, so ESRCH appears only after the child has been reaped.
        gone = ::kill(pid, 0) != 0 && errno == ESRCH;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(gone);
}

}  // namespace
}  // namespace platform
