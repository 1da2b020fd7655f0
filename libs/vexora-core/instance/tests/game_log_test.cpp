#include "vexora-core/instance/game_log.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "json/codec.hpp"
#include "vexora-core/testing/temp_home.hpp"

namespace vexora {
namespace {

class GameLog : public testing::TempHome {
protected:
    void SetUp() override {
        TempHome::SetUp();
        log_ = data_ / "instances/pack/minecraft/logs/latest.log";
        std::filesystem::create_directories(log_.parent_path());
    }
    void write(std::string_view bytes, std::ios::openmode mode = std::ios::trunc) {
        std::ofstream(log_, std::ios::binary | std::ios::out | mode) << bytes;
    }
    LogTail tail(std::uint64_t offset) { return tail_log(data_, "pack", offset); }
    std::filesystem::path log_;
};

TEST_F(GameLog, FollowsAGrowingLogAndStartsOverOnANewOne) {
    write("0123456789");
    EXPECT_EQ(tail(0), (LogTail{"0123456789", 10, false}));
    EXPECT_EQ(tail(10), (LogTail{"", 10, false}));
    EXPECT_EQ(tail(4), (LogTail{"456789", 10, false}));
    write("abcde", std::ios::app);
    EXPECT_EQ(tail(10), (LogTail{"abcde", 15, false}));
    write("new\n");  // the game started a new log
    EXPECT_EQ(tail(15), (LogTail{"new\n", 4, true}));
    EXPECT_EQ(tail(UINT64_MAX), (LogTail{"new\n", 4, true}));
    EXPECT_EQ(read_log(data_, "pack"), "new\n");
}

TEST_F(GameLog, ALogOlderThanTheRunGivesWayToTheLaunchersRecordOfIt) {
    const auto output = log_.parent_path() / "game_output.log";
    std::ofstream(output, std::ios::binary) << "Exception in thread \"main\"\n";
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    const std::string crashed = "Exception in thread \"main\"\n";
    // No latest.log at all: the run died before the game wrote one.
    EXPECT_EQ(read_log(data_, "pack", now), crashed);
    EXPECT_EQ(tail_log(data_, "pack", 0, now), (LogTail{crashed, crashed.size(), false}));
    // One left from an earlier run.
    write("old run\n");
    std::filesystem::last_write_time(
        log_, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    EXPECT_EQ(read_log(data_, "pack", now), crashed);
    EXPECT_EQ(read_log(data_, "pack"), "old run\n");
    // Written during the run: the game's own log wins.
    write("this run\n");
    EXPECT_EQ(read_log(data_, "pack", now - 60'000), "this run\n");
    EXPECT_EQ(tail_log(data_, "pack", 0, now - 60'000), (LogTail{"this run\n", 9, false}));
}

TEST_F(GameLog, AMissingLogReadsAsEmpty) {
    for (const char* id : {"pack", "ghost", "..", "pack/minecraft", ""}) {
        EXPECT_EQ(tail_log(data_, id, 0), (LogTail{"", 0, false})) << id;
        EXPECT_EQ(tail_log(data_, id, 7), (LogTail{"", 0, true})) << id;
        EXPECT_EQ(read_log(data_, id), "") << id;
    }
}

TEST_F(GameLog, InvalidBytesEmptyTheWholeReadButAreReplacedWhenFollowing) {
    write("ok \xFF done\n");
    EXPECT_EQ(read_log(data_, "pack"), "");
    EXPECT_EQ(tail(0), (LogTail{"ok \uFFFD done\n", 10, false}));
    write("caf\u00E9 \U0001F600\n");
    EXPECT_EQ(read_log(data_, "pack"), "caf\u00E9 \U0001F600\n");
}

TEST_F(GameLog, AHalfWrittenCharacterIsReplacedOnBothSidesOfTheSplit) {
    write("a\xE2\x82");  // the first two bytes of U+20AC
    EXPECT_EQ(tail(0), (LogTail{"a\uFFFD", 3, false}));
    write("\xAC!", std::ios::app);
    EXPECT_EQ(tail(3), (LogTail{"\uFFFD!", 5, false}));
    EXPECT_EQ(read_log(data_, "pack"), "a\u20AC!");
}

TEST_F(GameLog, TheAnswerIsWrittenWithItsThreeKeysInOrder) {
    EXPECT_EQ(
        json::to_text(LogTail{"line \"1\"\n", 18446744073709551615u, true}, json::Layout::Compact),
        R"({"content":"line \"1\"\n","offset":18446744073709551615,"reset":true})");
}

}  // namespace
}  // namespace vexora
