/*
 * Closes an owned descriptor on assignment, destruction or request; a negative value means none is
 * owned.
 */
#include "platform/unique_fd.hpp"

#include <unistd.h>

namespace platform {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.release();
    }
    return *this;
}

UniqueFd::~UniqueFd() {
    if (fd_ >= 0) ::close(fd_);
}

bool UniqueFd::close() {
    const int fd = fd_;
    // Cleared first, so the destructor does not close the number again, even after a failure.
    fd_ = -1;
    return ::close(fd) == 0;
}

}  // namespace platform
