/*
 * Turns the system's descriptor calls into std::expected results, so that a failure arrives as an
 * errno code instead of -1. A path becomes an owned descriptor in open_file, while reads, writes,
 * seeks and syncs take the plain number and leave its ownership with the caller. open_file_stream
 * chains open_file and open_stream, which hands the descriptor on to stdio. Nothing is kept
 * between calls but errno, which has to be read before another call can change it.
 */
#include "platform/file_io.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/path_text.hpp"

namespace platform {

namespace {

// Has to run straight after the failed call, before anything else can overwrite errno.
std::error_code last_error() { return {errno, std::generic_category()}; }

int open_flags(OpenMode how, const OpenOptions& options) {
    int flags = O_CLOEXEC;
    switch (how) {
        case OpenMode::read:
            flags |= O_RDONLY;
            break;
        case OpenMode::read_write_create:
            flags |= O_RDWR | O_CREAT;
            break;
        case OpenMode::write_new:
            // O_EXCL makes the check and the creation one step, so of two openers racing for a
            // name only one succeeds.
            flags |= O_WRONLY | O_CREAT | O_EXCL;
            break;
        case OpenMode::write_truncate:
            flags |= O_WRONLY | O_CREAT | O_TRUNC;
            break;
        case OpenMode::append:
            flags |= O_WRONLY | O_CREAT | O_APPEND;
            break;
    }
    if (options.no_follow) flags |= O_NOFOLLOW;
    if (options.non_blocking) flags |= O_NONBLOCK;
    return flags;
}

// The mode must agree with the access open_flags asked for, since fdopen may refuse one that does
// not: O_RDWR goes with "r+b". fdopen never truncates, so "wb" empties nothing here; O_TRUNC has
// done that at the open.
const char* stream_mode(OpenMode how) {
    switch (how) {
        case OpenMode::read:
            return "rb";
        case OpenMode::read_write_create:
            return "r+b";
        case OpenMode::append:
            return "ab";
        case OpenMode::write_new:
        case OpenMode::write_truncate:
            break;
    }
    return "wb";
}

}  // namespace

std::expected<UniqueFd, std::error_code> open_file(const std::filesystem::path& file, OpenMode how,
                                                   const OpenOptions& options) {
    UniqueFd fd(::open(file.c_str(), open_flags(how, options), static_cast<mode_t>(options.mode)));
    if (fd.get() < 0) return std::unexpected(last_error());
    return fd;
}

// A short read is handed back as it is; only an interruption is tried again. `size` must be above
// 0 for an answer of 0 to mean the end.
std::expected<std::size_t, std::error_code> read_some(int fd, char* out, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd, out, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) return std::unexpected(last_error());
    }
}

// Each round drops what was taken: of 10 bytes, a write of 4 leaves 6 for the next. Empty input
// succeeds without a write. After a failure, earlier rounds may already have put part of the bytes
// in the file.
std::expected<void, std::error_code> write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(last_error());
        }
        // A write of 0 sets no errno, so the code is made here; trying again could loop forever.
        if (n == 0) return std::unexpected(std::make_error_code(std::errc::io_error));
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

std::expected<void, std::error_code> sync(int fd) {
    if (::fsync(fd) != 0) return std::unexpected(last_error());
    return {};
}

std::expected<void, std::error_code> close_file(UniqueFd& fd) {
    if (!fd.close()) return std::unexpected(last_error());
    return {};
}

std::expected<void, std::error_code> seek_to(int fd, std::uint64_t offset) {
    // With a 64-bit off_t, an offset of 2^63 or more turns negative in the cast, and lseek refuses
    // it with EINVAL.
    if (::lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0) return std::unexpected(last_error());
    return {};
}

std::expected<UniqueFd, std::error_code> duplicate(int fd) {
    // A plain dup would leave the copy open across exec; this sets close-on-exec in the same step.
    // The 0 is the lowest descriptor number it may get.
    UniqueFd copy(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    if (copy.get() < 0) return std::unexpected(last_error());
    return copy;
}

std::expected<void, std::error_code> set_permissions(int fd, unsigned mode) {
    if (::fchmod(fd, static_cast<mode_t>(mode)) != 0) return std::unexpected(last_error());
    return {};
}

std::expected<std::FILE*, std::error_code> open_stream(UniqueFd fd, const char* mode) {
    std::FILE* stream = ::fdopen(fd.get(), mode);
    if (stream == nullptr) return std::unexpected(last_error());
    // Given up only once the stream exists: earlier, a failed fdopen would leak the descriptor,
    // and without it both owners would close the same number.
    fd.release();
    return stream;
}

int descriptor_of(std::FILE* stream) { return ::fileno(stream); }

std::string FileStreamError::text() const { return path_text(file) + ": " + code.message(); }

// When the open succeeds but the stream fails, the descriptor is closed, yet a file the open made
// or emptied stays that way.
std::expected<std::FILE*, FileStreamError> open_file_stream(const std::filesystem::path& file,
                                                            OpenMode how,
                                                            const OpenOptions& options) {
    auto fd = open_file(file, how, options);
    if (!fd) return std::unexpected(FileStreamError{file, fd.error()});
    auto stream = open_stream(std::move(*fd), stream_mode(how));
    if (!stream) return std::unexpected(FileStreamError{file, stream.error()});
    return *stream;
}

std::expected<void, std::error_code> sync_folder(const std::filesystem::path& folder) {
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return std::unexpected(last_error());
    // Some file systems cannot sync a folder; what was placed in it has been placed all the same.
    if (::fsync(fd.get()) != 0 && errno != EINVAL) return std::unexpected(last_error());
    return {};
}

}  // namespace platform
