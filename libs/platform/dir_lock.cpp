/*
 * Takes a blocking flock on the folder's own descriptor, so no lock file is made; the object owns
 * that descriptor.
 */
#include "platform/dir_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

// A moved-from lock holds -1 and must close nothing.
DirLock::~DirLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the descriptor releases the lock
}

std::expected<DirLock, std::error_code> DirLock::acquire(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::unexpected(std::error_code(errno, std::generic_category()));
    while (::flock(fd, LOCK_EX) != 0) {
        // A signal can interrupt the wait; it is simply started again.
        if (errno == EINTR) continue;
        // Saved first, since close may overwrite errno.
        int error = errno;
        ::close(fd);
        return std::unexpected(std::error_code(error, std::generic_category()));
    }
    return DirLock(fd);
}

}  // namespace platform
