#include <gtest/gtest.h>

#include <fstream>

#include "json/codec.hpp"
#include "vexora-core/testing/temp_home.hpp"
#include "vexora-core/instance/game_log.hpp"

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
    EXPECT_EQ(json::to_text(LogTail{"line \"1\"\n", 18446744073709551615u, true}, json::Layout::Compact),
              R"({"content":"line \"1\"\n","offset":18446744073709551615,"reset":true})");
}

}  // namespace
}  // namespace vexora
