#include "platform/file_lock.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/unique_fd.hpp"

namespace platform {

namespace {

std::error_code last_error() { return {errno, std::generic_category()}; }

// Open-file-description locks: owned by the open file, so that a second open in this process
// conflicts too, and never inherited by a child (the descriptors are close-on-exec).
struct flock slot_range(short type, unsigned slot) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = static_cast<off_t>(slot);
    range.l_len = 1;
    return range;
}

}  // namespace

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the open file gives its locks back
}

std::expected<std::optional<FileLock>, std::error_code> FileLock::try_acquire(
    const std::filesystem::path& file, unsigned slot) {
    UniqueFd fd(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    if (fd.get() < 0) return std::unexpected(last_error());
    struct flock range = slot_range(F_WRLCK, slot);
    while (::fcntl(fd.get(), F_OFD_SETLK, &range) != 0) {
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EACCES) return std::optional<FileLock>();
        return std::unexpected(last_error());
    }
    return std::optional<FileLock>(FileLock(fd.release()));
}

std::expected<bool, std::error_code> FileLock::held(const std::filesystem::path& file,
                                                    unsigned slot) {
    UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) return false;
        return std::unexpected(last_error());
    }
    struct flock range = slot_range(F_WRLCK, slot);
    if (::fcntl(fd.get(), F_OFD_GETLK, &range) != 0) return std::unexpected(last_error());
    return range.l_type != F_UNLCK;
}

}  // namespace platform
