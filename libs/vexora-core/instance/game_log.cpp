#include "vexora-core/instance/game_log.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "json/text_reader.hpp"
#include "platform/atomic_file.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/core/text.hpp"

namespace vexora {

namespace {

// Last written before `since`, in milliseconds since the epoch; a file that cannot be looked
// at counts as missing, so as older.
bool older_than(const path& file, std::int64_t since) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return true;
    const std::int64_t written =
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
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

// Closes the descriptor on every way out.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// Everything from the current position to the end, or nullopt when a read fails.
std::optional<std::string> read_to_end(int fd) {
    std::string out;
    char buf[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) return out;
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
}

}  // namespace

std::string read_log(const path& data_dir, std::string_view instance_id,
                     std::optional<std::int64_t> since) {
    auto file = log_path(data_dir, instance_id, since);
    if (!file) return {};
    auto bytes = platform::read_file(*file);
    if (!bytes || !json::valid_utf8(*bytes)) return {};
    return std::move(*bytes);
}

LogTail tail_log(const path& data_dir, std::string_view instance_id, std::uint64_t offset,
                 std::optional<std::int64_t> since) {
    auto file = log_path(data_dir, instance_id, since);
    Fd f{file ? ::open(file->c_str(), O_RDONLY | O_CLOEXEC) : -1};
    if (f.fd < 0) return {{}, 0, offset != 0};

    struct stat st {};
    std::uint64_t length =
        ::fstat(f.fd, &st) == 0 && st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    bool reset = offset > length;
    std::uint64_t start = reset ? 0 : offset;
    if (::lseek(f.fd, static_cast<off_t>(start), SEEK_SET) < 0) return {{}, length, true};

    // A failed read answers nothing new, so the next call reads the same bytes again.
    auto bytes = read_to_end(f.fd);
    if (!bytes) return {{}, start, reset};
    return {utf8_lossy(*bytes), start + bytes->size(), reset};
}

}  // namespace vexora
