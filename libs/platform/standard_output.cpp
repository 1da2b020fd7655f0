/*
 * Copies descriptor 1 before dup2 points it at standard error; in the other order the original
 * output would be lost.
 */
#include "platform/standard_output.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

std::expected<std::FILE*, std::error_code> divert_standard_output() {
    const auto failure = [] {
        return std::unexpected(std::error_code(errno, std::generic_category()));
    };
    // Sets close-on-exec in the same call, leaving no moment in which another thread's exec could
    // pass the copy on.
    const int fd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    if (fd < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return failure();
    std::FILE* out = ::fdopen(fd, "w");
    if (out == nullptr) return failure();
    return out;
}

}  // namespace platform
