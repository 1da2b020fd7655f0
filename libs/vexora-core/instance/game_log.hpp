#pragma once
// The game's log, `logs/latest.log` in an instance's game folder: read whole, or followed from
// a byte offset. The game keeps writing it; it is only read, never locked. Neither reader
// fails: a refused id reads as a missing log.
//
// A game that spams its log makes it grow without end, so no read takes more than a window of
// its last bytes: a read that would take more answers those from the first line that starts in
// them, and says where that is. A character the game has only begun to write is left for the
// next read.
//
// Given `lines`, a follow read answers at most that many line breaks of what it would answer:
// the last `lines` whole lines and the unfinished one after them, read backwards from the end,
// so that a viewer that keeps that many pays for those, not for the window. When that leaves
// out part of what was added since `offset`, the caller's copy is reset.
//
// Given `since` (milliseconds since the epoch: when a run started), a `latest.log` that is
// missing or was last written before then belongs to no part of that run, and the launcher's
// own record of the run's output, `logs/game_output.log`, is read in its place: a game that
// dies before it writes its log still leaves a reason.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "json/record.hpp"
#include "vexora-core/core/core_error.hpp"

namespace vexora {

// The most bytes of a log that one read answers.
inline constexpr std::uint64_t kLogWindow = std::uint64_t{8} << 20;

// One step of following the log.
struct LogTail {
    std::string content;   // the bytes read, decoded lossily as UTF-8
    std::uint64_t offset;  // where the next call starts
    bool reset;            // the caller's copy no longer matches: replace it with `content`
    // Given only when the log is longer than the window and `content` starts the caller's copy
    // anew: where the window starts, so what every read of the log leaves out (`content` starts
    // there, or later when bounded by lines), and the file, so that the whole of it can be
    // opened elsewhere.
    std::optional<std::uint64_t> start{};
    std::optional<std::string> path{};
    friend bool operator==(const LogTail&, const LogTail&) = default;
};

// A log's text for a read of it whole (copy, upload): all of it, or its window.
struct LogText {
    std::string text;
    std::uint64_t start = 0;  // where `text` starts in the file; not 0 when the rest was left out
};

// The text of a log file; a file that cannot be read, or whose bytes are not UTF-8, fails with
// `Io` for its path.
CoreResult<LogText> read_log_text(const std::filesystem::path& file);
// The text of the log, or "" when it is missing, unreadable or not valid UTF-8.
std::string read_log(const std::filesystem::path& data_dir, std::string_view instance_id,
                     std::optional<std::int64_t> since = std::nullopt);
// The bytes from `offset` to the end, or their last `lines` lines; from 0 with `reset` when the
// log is shorter than `offset` (a new log was started or it was cut).
LogTail tail_log(const std::filesystem::path& data_dir, std::string_view instance_id,
                 std::uint64_t offset, std::optional<std::int64_t> since = std::nullopt,
                 std::optional<std::uint64_t> lines = std::nullopt);

}  // namespace vexora

template <>
struct json::Record<vexora::LogTail> {
    using T = vexora::LogTail;
    static constexpr std::string_view name = "LogTail";
    static constexpr auto fields =
        std::tuple{field("content", &T::content, Presence::Required),
                   field("offset", &T::offset, Presence::Required),
                   field("reset", &T::reset, Presence::Required),
                   field("start", &T::start, Presence::Optional).skip_if(json::absent),
                   field("path", &T::path, Presence::Optional).skip_if(json::absent)};
};
