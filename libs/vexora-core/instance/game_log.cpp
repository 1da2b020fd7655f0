#include "vexora-core/instance/game_log.hpp"

#include <algorithm>
#include <expected>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/file_info.hpp"
#include "platform/file_io.hpp"
#include "platform/read_at.hpp"
#include "utf8/utf8_text.hpp"
#include "vexora-core/core/data_dir.hpp"

namespace vexora {

namespace {

// Last written before `since`, in milliseconds since the epoch; a file that cannot be looked
// at counts as missing, so as older.
bool older_than(const path& file, std::int64_t since) {
    const auto info = platform::path_info(file, platform::Links::follow);
    if (!info) return true;
    const std::int64_t written =
        info->modified.seconds * 1000 + info->modified.nanoseconds / 1000000;
    return written < since;
}

std::optional<path> log_path(const path& data_dir, std::string_view id,
                             std::optional<std::int64_t> since) {
    auto game = game_dir(data_dir, id);
    if (!game) return std::nullopt;
    path latest = *game / "logs" / "latest.log";
    if (since && older_than(latest, *since)) return *game / "logs" / "game_output.log";
    return latest;
}

// What a read takes at a time when it cannot size its buffer at once.
constexpr std::size_t kBlock = std::size_t{64} << 10;

std::uint64_t length_of(int fd) {
    const auto info = platform::file_info(fd);
    return info ? info->size : 0;
}

// Up to `limit` bytes from the current position, in a buffer sized once for the `expected`
// ones (the game may add more meanwhile, or cut the file).
std::expected<std::string, std::error_code> read_up_to(int fd, std::size_t expected,
                                                       std::size_t limit) {
    std::string out(std::min(expected, limit), '\0');
    std::size_t have = 0;
    for (;;) {
        if (have == out.size()) {
            if (have >= limit) break;
            out.resize(std::min(limit, have + kBlock));
        }
        const auto n = platform::read_some(fd, out.data() + have, out.size() - have);
        if (!n) return std::unexpected(n.error());
        if (*n == 0) break;
        have += *n;
    }
    out.resize(have);
    return out;
}

// Bytes read from a log, and where they start in it.
struct Span {
    std::string bytes;
    std::uint64_t start;
    bool cut;       // bytes between the position asked for and `start` were left out
    bool windowed;  // cut at the window, so `start` is where it starts
};

struct SpanFault {
    bool positioning;  // the file could not be positioned, so not even its start was read
    std::error_code code;
};

// Where a window that is all one line starts: after the byte before it, at its first whole
// character.
std::size_t whole_character_skip(std::string_view b) {
    std::size_t skip = std::min<std::size_t>(1, b.size());
    for (std::size_t k = 0; k < 3 && skip < b.size(); ++k, ++skip)
        if ((static_cast<unsigned char>(b[skip]) & 0xC0) != 0x80) break;
    return skip;
}

// How much of a window (read with the byte before it) precedes its first line.
std::size_t window_skip(std::string_view b) {
    // A break that ends the window would leave nothing of it.
    const std::size_t skip = b.size() > 1 ? b.find('\n') : std::string_view::npos;
    if (skip != std::string_view::npos && skip + 1 < b.size()) return skip + 1;
    return whole_character_skip(b);
}

// The bytes from `from` to the end of the file (`length` long when looked at). When that is
// more than the window, only the window's last bytes, from the first line that starts in them;
// a window that is all one line starts at its first whole character. `from` beyond `length`
// reads from 0.
std::expected<Span, SpanFault> read_span(int fd, std::uint64_t from, std::uint64_t length) {
    if (from > length) from = 0;
    const bool cut = length - from > kLogWindow;
    // One byte before the window tells whether the window itself begins a line.
    const std::uint64_t at = cut ? length - kLogWindow - 1 : from;
    if (auto moved = platform::seek_to(fd, at); !moved)
        return std::unexpected(SpanFault{true, moved.error()});
    auto bytes = cut ? read_up_to(fd, kLogWindow + 1, kLogWindow + 1)
                     : read_up_to(fd, length - from, kLogWindow);
    if (!bytes) return std::unexpected(SpanFault{false, bytes.error()});
    if (!cut) return Span{std::move(*bytes), from, false, false};

    std::string& b = *bytes;
    const std::size_t skip = window_skip(b);
    b.erase(0, skip);
    return Span{std::move(b), at + skip, true, true};
}

// The bytes from `from` to `length` after the last `lines` line breaks in them: the last `lines`
// whole lines and the unfinished one after them. Read backwards from the end in blocks until
// enough breaks are seen, so that the cost follows the lines asked for, not the log's size;
// never more than the window, which is then cut as read_span cuts it.
std::expected<Span, SpanFault> read_last_lines(int fd, std::uint64_t from, std::uint64_t length,
                                               std::uint64_t lines) {
    if (from > length) from = 0;
    const bool windowed = length - from > kLogWindow;
    const std::uint64_t low = windowed ? length - kLogWindow - 1 : from;
    std::vector<std::string> blocks;  // from the end backwards
    std::uint64_t at = length;
    std::uint64_t breaks = 0;
    std::optional<std::uint64_t> line_start;
    while (at > low && !line_start) {
        const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, at - low));
        at -= size;
        std::string& block = blocks.emplace_back(size, '\0');
        auto got = platform::read_at(fd, block.data(), size, at);
        if (!got) return std::unexpected(SpanFault{false, got.error()});
        // Cut meanwhile: the length looked at no longer tells where the lines are.
        if (*got < size)
            return std::unexpected(SpanFault{false, std::make_error_code(std::errc::io_error)});
        for (std::size_t i = size; i-- > 0;) {
            if (block[i] == '\n' && ++breaks > lines) {
                line_start = at + i + 1;
                break;
            }
        }
    }
    if (blocks.empty()) return Span{{}, from, false, false};
    const std::uint64_t start = line_start ? *line_start : at;
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(length - start));
    bytes.append(std::string_view(blocks.back()).substr(static_cast<std::size_t>(start - at)));
    for (std::size_t i = blocks.size() - 1; i-- > 0;) bytes += blocks[i];
    if (line_start || !windowed) return Span{std::move(bytes), start, start > from, false};
    const std::size_t skip = window_skip(bytes);
    bytes.erase(0, skip);
    return Span{std::move(bytes), low + skip, true, true};
}

// Where the window of a log `length` long starts, as read_span cuts it, for a read that took
// less than the window.
std::optional<std::uint64_t> window_start(int fd, std::uint64_t length) {
    const std::uint64_t at = length - kLogWindow - 1;
    std::string block(kBlock, '\0');
    for (std::uint64_t pos = at; pos < length; pos += kBlock) {
        const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, length - pos));
        auto got = platform::read_at(fd, block.data(), size, pos);
        if (!got || *got == 0) return std::nullopt;
        const std::size_t i = std::string_view(block.data(), *got).find('\n');
        if (i == std::string_view::npos) continue;
        if (pos + i + 1 < length) return pos + i + 1;
        break;
    }
    auto got = platform::read_at(fd, block.data(), 4, at);
    if (!got) return std::nullopt;
    return at + whole_character_skip(std::string_view(block.data(), *got));
}

// The bytes up to their last whole character: the rest is the next read's.
void drop_begun_character(Span& span) { span.bytes.resize(utf8::whole_length(span.bytes)); }

}  // namespace

CoreResult<LogText> read_log_text(const path& file) {
    auto f = platform::open_file(file, platform::OpenMode::read);
    if (!f) return std::unexpected(CoreError::io(file, f.error()));
    auto span = read_span(f->get(), 0, length_of(f->get()));
    if (!span) return std::unexpected(CoreError::io(file, span.error().code));
    drop_begun_character(*span);
    if (!utf8::is_well_formed(span->bytes))
        return std::unexpected(
            CoreError::io(file, std::string("stream did not contain valid UTF-8")));
    return LogText{std::move(span->bytes), span->start};
}

std::string read_log(const path& data_dir, std::string_view instance_id,
                     std::optional<std::int64_t> since) {
    auto file = log_path(data_dir, instance_id, since);
    if (!file) return {};
    auto text = read_log_text(*file);
    if (!text) return {};
    return std::move(text->text);
}

LogTail tail_log(const path& data_dir, std::string_view instance_id, std::uint64_t offset,
                 std::optional<std::int64_t> since, std::optional<std::uint64_t> lines) {
    auto file = log_path(data_dir, instance_id, since);
    if (!file) return {{}, 0, offset != 0};
    auto opened = platform::open_file(*file, platform::OpenMode::read);
    if (!opened) return {{}, 0, offset != 0};
    const int fd = opened->get();

    const std::uint64_t length = length_of(fd);
    const bool shorter = offset > length;
    const std::uint64_t from = shorter ? 0 : offset;
    auto span = lines ? read_last_lines(fd, from, length, *lines) : read_span(fd, from, length);
    if (!span) {
        if (span.error().positioning) return {{}, length, true};
        // A failed read answers nothing new, so the next call reads the same bytes again.
        return {{}, from, shorter};
    }
    drop_begun_character(*span);
    const std::uint64_t next = span->start + span->bytes.size();
    std::string content =
        utf8::is_well_formed(span->bytes) ? std::move(span->bytes) : utf8::lossy(span->bytes);
    // What the caller holds does not run on into what was left out: it starts again from there.
    LogTail tail{std::move(content), next, shorter || (span->cut && offset != 0)};
    if ((offset != 0 && !tail.reset) || length <= kLogWindow) return tail;
    tail.start = span->windowed ? span->start : window_start(fd, length).value_or(span->start);
    tail.path = display_path(*file);
    return tail;
}

}  // namespace vexora
