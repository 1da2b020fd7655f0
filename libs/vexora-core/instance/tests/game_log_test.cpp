#include "vexora-core/instance/game_log.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "json/codec.hpp"
#include "test_kit/text_difference.hpp"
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

TEST_F(GameLog, AHalfWrittenCharacterWaitsForTheNextRead) {
    write("a\xE2\x82");  // the first two bytes of U+20AC
    EXPECT_EQ(tail(0), (LogTail{"a", 1, false}));
    EXPECT_EQ(read_log(data_, "pack"), "a");
    write("\xAC!", std::ios::app);
    EXPECT_EQ(tail(1), (LogTail{"\u20AC!", 5, false}));
    EXPECT_EQ(read_log(data_, "pack"), "a\u20AC!");
    // A byte that no later one completes is no begun character.
    write("a\xE0\x80");
    EXPECT_EQ(tail(0), (LogTail{"a\uFFFD\uFFFD", 3, false}));
    EXPECT_EQ(read_log(data_, "pack"), "");
}

// Lines of 64 bytes, numbered from 0, ending in a line break.
std::string lines(std::size_t count) {
    std::string out;
    out.reserve(count * 64);
    for (std::size_t i = 0; i < count; ++i) {
        std::string line = "[12:00:00] [Render thread/INFO]: line " + std::to_string(i) + " ";
        line.resize(63, '.');
        out += line + '\n';
    }
    return out;
}

TEST_F(GameLog, ALogLongerThanTheWindowIsReadFromTheFirstLineThatStartsInIt) {
    const std::size_t window = kLogWindow;
    const std::size_t in_window = window / 64;
    const std::string path = log_.string();
    struct Case {
        const char* what;
        std::string log;
        std::size_t start;
    };
    const std::string full = lines(in_window + 3);
    const Case cases[] = {
        {"just the window", lines(in_window), 0},
        // The window begins a line: nothing of it is dropped.
        {"whole lines past it", full, 3 * 64},
        {"a line cut at its start", full.substr(10), 3 * 64 - 10},
        {"a line cut at its end", full.substr(0, full.size() - 10), 3 * 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(c.log);
        const std::string rest = c.log.substr(c.start);
        const LogTail first = tail(0);
        EXPECT_LE(first.content.size(), window);
        EXPECT_EQ(test_kit::difference(first.content, rest), "");
        EXPECT_EQ(first.offset, c.log.size());
        EXPECT_FALSE(first.reset);
        EXPECT_EQ(test_kit::difference(read_log(data_, "pack"), rest), "");
        auto text = read_log_text(log_);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->start, c.start);
        if (c.start == 0) {
            EXPECT_EQ(first.start, std::nullopt);
            EXPECT_EQ(first.path, std::nullopt);
            continue;
        }
        EXPECT_EQ(first.start, c.start);
        EXPECT_EQ(first.path, path);
        // A caller whose copy ends further back than the window starts again from it.
        EXPECT_EQ(tail(64), (LogTail{rest, c.log.size(), true, c.start, path}));
        EXPECT_EQ(tail(UINT64_MAX).start, c.start);
    }
    // Later reads go on from the offset as before.
    write(full);
    write("next\n", std::ios::app);
    EXPECT_EQ(tail(full.size()), (LogTail{"next\n", full.size() + 5, false}));
    const std::size_t back = full.size() + 5 - window;  // exactly the window's worth to read
    EXPECT_EQ(tail(back), (LogTail{(full + "next\n").substr(back), full.size() + 5, false}));
}

TEST_F(GameLog, AWindowThatIsAllOneLineStartsAtItsFirstWholeCharacter) {
    // Two-byte characters after one ASCII byte: the window's first byte is the second half of one.
    std::string log = "x";
    for (std::size_t i = 0; i < kLogWindow / 2 + 8; ++i) log += "\u00E9";
    log += "y";
    write(log);
    const LogTail first = tail(0);
    EXPECT_EQ(first.start, log.size() - kLogWindow + 1);
    EXPECT_EQ(test_kit::difference(first.content, log.substr(log.size() - kLogWindow + 1)), "");
    EXPECT_EQ(test_kit::difference(read_log(data_, "pack"), first.content), "");
}

// Lines of lengths that vary from 1 to 300 bytes, numbered, each ended by `end`.
std::vector<std::string> varied_lines(std::size_t count, std::string_view end = "\n") {
    std::vector<std::string> out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::string line = "[main/INFO]: " + std::to_string(i) + " ";
        line.resize(line.size() + (i * 37) % 288, i % 7 == 0 ? '\t' : 'x');
        out.push_back(line + std::string(end));
    }
    return out;
}

std::string joined(const std::vector<std::string>& lines, std::size_t from = 0) {
    std::string out;
    for (std::size_t i = from; i < lines.size(); ++i) out += lines[i];
    return out;
}

TEST_F(GameLog, ABoundByLinesAnswersTheLastLinesOfWhatIsNew) {
    const auto many = varied_lines(40'000);  // about 6 MiB: within the window
    auto crlf = varied_lines(9'000, "\r\n");
    std::vector<std::string> long_one = varied_lines(7'000);
    long_one[6'500] = std::string(300'000, 'L') + "\n";  // longer than a block of the read
    struct Case {
        const char* what;
        std::string log;
        std::string expected;  // with a bound of 5,000
    };
    const Case cases[] = {
        {"many lines", joined(many), joined(many, 35'000)},
        {"fewer lines than asked for", joined(varied_lines(4'999)), joined(varied_lines(4'999))},
        {"a last line without a break", joined(many) + "half", joined(many, 35'000) + "half"},
        {"CRLF", joined(crlf), joined(crlf, 4'000)},
        {"a line longer than a block", joined(long_one), joined(long_one, 2'000)},
        {"an empty log", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(c.log);
        EXPECT_EQ(tail_log(data_, "pack", 0, std::nullopt, 5'000),
                  (LogTail{c.expected, c.log.size(), false}));
    }

    // Following: what was added since is appended while it is no more than the bound, and
    // starts the copy anew once it is more.
    write(joined(many));
    const std::uint64_t end = joined(many).size();
    write("one\ntwo\n", std::ios::app);
    EXPECT_EQ(tail_log(data_, "pack", end, std::nullopt, 5'000),
              (LogTail{"one\ntwo\n", end + 8, false}));
    EXPECT_EQ(tail_log(data_, "pack", end, std::nullopt, 1), (LogTail{"two\n", end + 8, true}));
    EXPECT_EQ(tail_log(data_, "pack", end + 8, std::nullopt, 1), (LogTail{"", end + 8, false}));
    // A new, shorter log is read from its start, bounded alike.
    write("a\nb\nc\n");
    EXPECT_EQ(tail_log(data_, "pack", end, std::nullopt, 2), (LogTail{"b\nc\n", 6, true}));
    EXPECT_EQ(tail_log(data_, "pack", 0, std::nullopt, 0), (LogTail{"", 6, false}));
}

TEST_F(GameLog, ABoundByLinesOnALogLongerThanTheWindowSaysWhatEveryReadLeavesOut) {
    const std::size_t in_window = kLogWindow / 64;
    const std::string path = log_.string();
    const std::string full = lines(in_window + 3) + "half";
    write(full);
    const LogTail whole = tail(0);
    ASSERT_TRUE(whole.start);
    // The last lines, and where the window starts, as a read without the bound says.
    const std::string last = full.substr(full.size() - 4 - 10 * 64);
    EXPECT_EQ(tail_log(data_, "pack", 0, std::nullopt, 10),
              (LogTail{last, full.size(), false, whole.start, path}));
    EXPECT_EQ(tail_log(data_, "pack", 64, std::nullopt, 10),
              (LogTail{last, full.size(), true, whole.start, path}));
    // Read on from near the end, nothing is left out that the caller does not hold.
    EXPECT_EQ(tail_log(data_, "pack", full.size() - 4 - 64, std::nullopt, 10),
              (LogTail{full.substr(full.size() - 4 - 64), full.size(), false}));
    // More lines than the window holds: the window, as without the bound.
    EXPECT_EQ(tail_log(data_, "pack", 0, std::nullopt, in_window * 2), whole);

    // A window that is all one line, ended by the log's last byte: it starts at its first whole
    // character, also when the bound takes none of it.
    std::string one = "x";
    for (std::size_t i = 0; i < kLogWindow / 2 + 8; ++i) one += "\u00E9";
    write(one + "\n");
    const LogTail first = tail(0);
    EXPECT_EQ(first.start, one.size() + 1 - kLogWindow + 1);
    EXPECT_EQ(tail_log(data_, "pack", 0, std::nullopt, 0),
              (LogTail{"", one.size() + 1, false, first.start, path}));
}

TEST_F(GameLog, TheAnswerIsWrittenWithItsThreeKeysInOrderAndWhatWasLeftOutAfterThem) {
    EXPECT_EQ(
        json::to_text(LogTail{"line \"1\"\n", 18446744073709551615u, true}, json::Layout::Compact),
        R"({"content":"line \"1\"\n","offset":18446744073709551615,"reset":true})");
    EXPECT_EQ(json::to_text(LogTail{"b\n", 12, false, 10, "/d/latest.log"}, json::Layout::Compact),
              R"({"content":"b\n","offset":12,"reset":false,"start":10,"path":"/d/latest.log"})");
}

}  // namespace
}  // namespace vexora
