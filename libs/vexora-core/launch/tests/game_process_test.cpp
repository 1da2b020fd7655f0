/*
 * Checks spawn_game_process and wait_for_output against real child processes, with a shell script
 * in place of the game. The fixture prepares an instance folder in a temporary home, shell()
 * builds a command and run() takes it from start to drained output. Tests read the log after run()
 * returns, because copiers write it while the game runs and may finish after it has ended. The
 * last test does these steps by hand, since there the output outlives the game.
 */
#include "vexora-core/launch/game_process.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <sstream>
#include <thread>

#include "test_kit/files.hpp"
#include "test_kit/scoped_env.hpp"
#include "vexora-core/testing/temp_home.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_kit::contents;
using ::testing::Contains;
using ::testing::Not;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAre;

constexpr std::string_view kId = "pack";

// A closing newline adds no empty last element: "a\nb\n" gives two lines.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The game is /bin/sh: the JVM arguments "-c SCRIPT" make the main class its $0 and the game
// arguments $1 and on.
class GameProcessTest : public testing::TempHome {
protected:
    void SetUp() override {
        // Goes first, because the paths below are built on the base fixture's data_. The "logs"
        // folder is deliberately not created, as making it is up to the code under test.
        TempHome::SetUp();
        game_dir_ = data_ / "instances" / std::string(kId) / "minecraft";
        fs::create_directories(game_dir_);
        log_ = game_dir_ / "logs" / "game_output.log";
    }

    mossbell::GameCommand shell(std::string script, std::vector<std::string> game_args = {}) {
        return {
            "/bin/sh", game_dir_, "main.Class", {"-c", std::move(script)}, std::move(game_args)};
    }

    // Starts the game, waits (with a limit, so a fault fails rather than hangs) for its end
    // and its copiers; the exit code, or -1.
    int run(const mossbell::GameCommand& command) {
        auto game = spawn_game_process(command, data_, kId);
        EXPECT_TRUE(game) << (game ? "" : game.error().message());
        if (!game) return -1;
        std::optional<int> code;
        // 2000 rounds of 5 ms allow about 10 seconds.
        for (int i = 0; i < 2000 && !code; ++i) {
            code = game->child.try_wait();
            if (!code) std::this_thread::sleep_for(5ms);
        }
        EXPECT_TRUE(code) << "the game did not end";
        // Ends a stuck game so that its streams can close before the wait below.
        if (!code) game->child.kill();
        // The log may be incomplete until the copiers are done, so tests can read it only after
        // this wait.
        EXPECT_TRUE(wait_for_output(*game, 10s));
        return code.value_or(-1);
    }

    fs::path game_dir_;
    fs::path log_;
};

TEST_F(GameProcessTest, ArgumentsInOrderAndBothStreamsReachTheLog) {
    // "a b" has to stay one argument, and "$HOME" has to arrive literally, which shows that no
    // shell expands the game arguments on the way.
    EXPECT_EQ(run(shell(R"(echo "$0|$1|$2"; echo out; echo err >&2; exit 3)", {"a b", "$HOME"})),
              3);
    // The order of lines from the two streams is not fixed, so only the set of lines is compared.
    EXPECT_THAT(lines_of(contents(log_)),
                UnorderedElementsAre("main.Class|a b|$HOME", "out", "err"));
    struct stat info {};
    ASSERT_EQ(::stat(log_.c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permissions: owner read and write only.
    EXPECT_EQ(info.st_mode & 07777, 0600);
}

TEST_F(GameProcessTest, LargeOutputOfBothStreamsArrivesWhole) {
    // Each stream carries more than a usual pipe buffer, and both writers run at once. Since the
    // streams may mix in the log, the letters are counted instead of comparing the text.
    EXPECT_EQ(run(shell("head -c 300000 /dev/zero | tr '\\0' a & "
                        "head -c 300000 /dev/zero | tr '\\0' b >&2; wait")),
              0);
    const std::string text = contents(log_);
    EXPECT_EQ(text.size(), 600000u);
    EXPECT_EQ(std::count(text.begin(), text.end(), 'a'), 300000);
    EXPECT_EQ(std::count(text.begin(), text.end(), 'b'), 300000);
}

TEST_F(GameProcessTest, EarlierLogIsEmptiedAndNarrowedAndTheFolderMade) {
    EXPECT_EQ(run(shell("pwd -P")), 0);  // "logs" did not exist
    // Both sides resolve symbolic links, as the temporary folder may be reached through one. This
    // also shows that the game runs in its own folder.
    EXPECT_EQ(contents(log_), fs::canonical(game_dir_).string() + "\n");

    // Longer than the next output, so a log that was not emptied would show leftovers. The 0644
    // below must be narrowed explicitly, because the mode given to open applies only to a new
    // file.
    test_kit::write_file(log_, "an earlier run that printed much more than the next one\n");
    fs::permissions(log_, fs::perms(0644));
    EXPECT_EQ(run(shell("echo again")), 0);
    EXPECT_EQ(contents(log_), "again\n");
    struct stat info {};
    ASSERT_EQ(::stat(log_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600);
}

TEST_F(GameProcessTest, GameRunsAndItsOutputIsDrainedWhenNoLogCanBeMade) {
    // A plain file named "logs" makes it impossible to create the folder, and so the log.
    test_kit::write_file(game_dir_ / "logs", "a file where the folder belongs");
    // More than a pipe holds: a copier that stopped reading would leave the game blocked.
    EXPECT_EQ(run(shell("head -c 300000 /dev/zero; head -c 300000 /dev/zero >&2; exit 4")), 4);
    EXPECT_EQ(contents(game_dir_ / "logs"), "a file where the folder belongs");
}

TEST_F(GameProcessTest, ProgramThatCannotStartIsAProcessErrorAndLeavesTheLog) {
    test_kit::write_file(log_, "earlier run\n");
    mossbell::GameCommand command = shell("echo never");
    // The missing program makes the start itself fail, as opposed to a game that starts and exits
    // with an error.
    command.java = root_ / "no-java" / "bin" / "java";
    const auto game = spawn_game_process(command, data_, kId);
    ASSERT_FALSE(game);
    EXPECT_TRUE(game.error().is(CoreError::Kind::Process));
    // text() is the bare cause, while message() puts the wording of the error kind before it.
    EXPECT_EQ(game.error().text(), "failed to spawn game process: No such file or directory");
    EXPECT_EQ(
        game.error().message(),
        "the launcher process failed: failed to spawn game process: No such file or directory");
    EXPECT_EQ(contents(log_), "earlier run\n");

    // The same failure without a log folder must not leave a new one behind.
    fs::remove_all(game_dir_ / "logs");
    EXPECT_FALSE(spawn_game_process(command, data_, kId));
    EXPECT_FALSE(fs::exists(game_dir_ / "logs"));
}

TEST_F(GameProcessTest, DyldVariablesAreLeftOutOfTheGamesEnvironment) {
    sandbox_->set("DYLD_LIBRARY_PATH", "/opt/lib");
    sandbox_->set("DYLD_X", "x");
    // The filter is case-sensitive, so this lower-case name must survive.
    sandbox_->set("dyld_x", "lower");
    sandbox_->set("VEXORA_GAME_KEPT", "kept");
    EXPECT_EQ(run(shell("env")), 0);
    const auto seen = lines_of(contents(log_));
    EXPECT_THAT(seen, Not(Contains(StartsWith("DYLD_"))));
    EXPECT_THAT(seen, Contains("dyld_x=lower"));
    EXPECT_THAT(seen, Contains("VEXORA_GAME_KEPT=kept"));
}

TEST_F(GameProcessTest, StreamHeldOpenByAGrandchildLimitsTheWaitNotTheCopiers) {
    // The grandchild keeps both streams open after the game itself has gone.
    std::optional<GameProcess> game;
    {
        // The shell prints the process id of the background sleep and exits with 0, while the
        // sleep still holds both streams.
        auto started = spawn_game_process(shell("sleep 30 & echo $!"), data_, kId);
        ASSERT_TRUE(started) << started.error().message();
        game.emplace(std::move(*started));
    }
    EXPECT_EQ(game->child.wait(), 0);
    // False means that the limit passed before the streams closed; the copiers are not stopped by
    // it.
    EXPECT_FALSE(wait_for_output(*game, 200ms));
    std::string printed;
    // Waits for the newline, because part of the number would name another process in the kill
    // below.
    for (int i = 0; i < 1000 && !printed.ends_with('\n'); ++i) {
        std::this_thread::sleep_for(5ms);
        printed = contents(log_);
    }
    // A weak pointer observes the output without keeping it alive. Once game is reset, it can
    // expire only when the copiers have let go of their share.
    const std::weak_ptr<GameOutput> output = game->output;
    game.reset();  // the launcher lets go; the copiers still run

    const pid_t grandchild = std::stoi(printed);
    // Killing the sleep closes the last writing ends, so the copiers reach the end of their
    // streams.
    ASSERT_EQ(::kill(grandchild, SIGKILL), 0);
    bool ended = false;
    // Allows about 10 seconds, which ends well before the sleep's 30, so the copiers must finish
    // because of the kill and not because the sleep ran out.
    for (int i = 0; i < 1000 && !ended; ++i) {
        ended = output.expired();
        if (!ended) std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(ended) << "the copiers did not finish once the stream closed";
}

}  // namespace
}  // namespace vexora
