#include "platform/local_socket.hpp"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {

std::optional<LocalSocket> LocalSocket::connect(const std::string& path, std::chrono::seconds limit,
                                                bool same_user_only) {
    sockaddr_un addr{};
    if (path.size() >= sizeof addr.sun_path) return std::nullopt;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::nullopt;
    timeval timeout{static_cast<time_t>(limit.count()), 0};
    // On Unix sockets the send time-out also bounds connect.
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    int rc;
    do rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    while (rc < 0 && errno == EINTR);
    if (rc == 0 && same_user_only) {
        ucred cred{};
        socklen_t len = sizeof cred;
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != ::getuid())
            rc = -1;
    }
    if (rc != 0) {
        ::close(fd);
        return std::nullopt;
    }
    return LocalSocket(fd);
}

LocalSocket::LocalSocket(LocalSocket&& other) noexcept
    : socket_(std::exchange(other.socket_, -1)) {}

LocalSocket& LocalSocket::operator=(LocalSocket&& other) noexcept {
    if (this != &other) {
        if (socket_ >= 0) ::close(static_cast<int>(socket_));
        socket_ = std::exchange(other.socket_, -1);
    }
    return *this;
}

LocalSocket::~LocalSocket() {
    if (socket_ >= 0) ::close(static_cast<int>(socket_));
}

bool LocalSocket::write_all(const char* data, std::size_t size) {
    const int fd = static_cast<int>(socket_);
    while (size > 0) {
        ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool LocalSocket::read_all(char* data, std::size_t size) {
    const int fd = static_cast<int>(socket_);
    while (size > 0) {
        ssize_t n = ::recv(fd, data, size, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;  // closed, or the receive time-out passed
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace platform
