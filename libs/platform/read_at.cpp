/*
 * Repeats pread until the buffer is full or the file ends, which leaves the descriptor's own file
 * position unmoved.
 */
#include "platform/read_at.hpp"

#include <unistd.h>

#include <cerrno>

namespace platform {

std::expected<std::size_t, std::error_code> read_at(int fd, char* out, std::size_t size,
                                                    std::uint64_t offset) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, out + got, size - got, static_cast<off_t>(offset + got));
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(std::error_code{errno, std::generic_category()});
        }
        // Zero means the end of the file, so the count returned may be short, even 0.
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

}  // namespace platform
