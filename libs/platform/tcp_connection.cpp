/*
 * Resolves a host, connects to the address within a limit and moves whole buffers over the
 * resulting socket. `resolve_first` yields the address that `connect_tcp` copies back into the
 * system's form. The socket starts non-blocking so that the wait for the connect can be bounded,
 * and is made blocking before a TcpConnection takes it over. From then on the time-outs bound each
 * single send or receive, not a whole `write_all` or `read_exact`.
 */
#include "platform/tcp_connection.hpp"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>
#include <utility>

#include "platform/unique_fd.hpp"

namespace platform {

namespace {

// `connect_tcp` copies a whole sockaddr_storage out of `bytes`, so the array must be at least that
// large.
static_assert(sizeof(sockaddr_storage) <= sizeof(SocketAddress::bytes));

struct AddrInfoDeleter {
    void operator()(addrinfo* info) const { ::freeaddrinfo(info); }
};

// Reads errno, so it has to run before another system call can change it.
std::string last_error() { return os_error_text(errno); }

// Waits for the non-blocking connect to finish; EINTR does not restart the limit.
std::expected<void, std::string> finish_connect(int fd, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // Rounded up: with 0.4 ms left poll waits 1 ms, where rounding down would give 0 and
        // report the time-out early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::unexpected(std::string("connection timed out"));
        pollfd waiting{fd, POLLOUT, 0};
        const int ready = ::poll(&waiting, 1, static_cast<int>(left.count()));
        if (ready < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(last_error());
        }
        if (ready == 0) return std::unexpected(std::string("connection timed out"));
        // Readiness only says that the connect has ended; SO_ERROR says how, with 0 for success.
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
            return std::unexpected(last_error());
        if (error != 0) return std::unexpected(os_error_text(error));
        return {};
    }
}

// Splits the limit into seconds and microseconds: 1500 ms becomes 1 s and 500000 us. The system
// takes zero as no time-out at all.
bool set_timeout(int fd, int option, std::chrono::milliseconds limit) {
    timeval value{};
    value.tv_sec = static_cast<time_t>(limit.count() / 1000);
    value.tv_usec = static_cast<suseconds_t>((limit.count() % 1000) * 1000);
    return ::setsockopt(fd, SOL_SOCKET, option, &value, sizeof value) == 0;
}

}  // namespace

std::string os_error_text(int code) {
    return std::system_category().message(code) + " (os error " + std::to_string(code) + ")";
}

std::expected<SocketAddress, std::string> resolve_first(std::string_view host, std::uint16_t port) {
    // A host with a NUL byte would be cut short by the C interface.
    if (host.find('\0') != std::string_view::npos)
        return std::unexpected(std::string("could not resolve host"));
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int rc =
        ::getaddrinfo(std::string(host).c_str(), std::to_string(port).c_str(), &hints, &found);
    // Frees the resolver's list on every return below, which is why the address is copied out and
    // not pointed to.
    std::unique_ptr<addrinfo, AddrInfoDeleter> owned(found);
    // With EAI_SYSTEM the reason is in errno; the other codes have their texts in gai_strerror.
    if (rc == EAI_SYSTEM) return std::unexpected(last_error());
    if (rc != 0) return std::unexpected(std::string(::gai_strerror(rc)));
    if (found == nullptr || found->ai_addrlen > sizeof(sockaddr_storage))
        return std::unexpected(std::string("could not resolve host"));
    SocketAddress address;
    std::memcpy(address.bytes.data(), found->ai_addr, found->ai_addrlen);
    address.length = found->ai_addrlen;
    return address;
}

// Leaves -1 in `other`, so that its destructor closes nothing and the socket keeps one owner.
TcpConnection::TcpConnection(TcpConnection&& other) noexcept
    : socket_(std::exchange(other.socket_, -1)) {}

TcpConnection& TcpConnection::operator=(TcpConnection&& other) noexcept {
    if (this != &other) {
        // The socket held so far is closed before its handle is overwritten; the check above keeps
        // a self-move from closing the socket it should keep.
        if (socket_ >= 0) ::close(static_cast<int>(socket_));
        socket_ = std::exchange(other.socket_, -1);
    }
    return *this;
}

TcpConnection::~TcpConnection() {
    if (socket_ >= 0) ::close(static_cast<int>(socket_));
}

// Gives up the handle before closing, so the destructor does not close the same number again, when
// it may already belong to another file. On a connection already closed or moved from, the system
// gets -1 and the result is false.
bool TcpConnection::close() {
    const int fd = static_cast<int>(std::exchange(socket_, -1));
    return ::close(fd) == 0;
}

std::expected<TcpConnection, std::string> connect_tcp(const SocketAddress& address,
                                                      std::chrono::milliseconds connect_limit,
                                                      std::chrono::milliseconds io_limit) {
    sockaddr_storage storage{};
    std::memcpy(&storage, address.bytes.data(), sizeof storage);
    UniqueFd fd(::socket(storage.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (fd.get() < 0) return std::unexpected(last_error());
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&storage),
                  static_cast<socklen_t>(address.length)) != 0) {
        // EINPROGRESS is the usual answer of a non-blocking connect and leads to the bounded wait;
        // a connect that succeeds at once skips it.
        if (errno != EINPROGRESS) return std::unexpected(last_error());
        if (auto done = finish_connect(fd.get(), connect_limit); !done)
            return std::unexpected(done.error());
    }
    // Clears O_NONBLOCK alone and keeps the other flags. Left non-blocking, `read_exact` would
    // fail whenever no data had arrived yet.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return std::unexpected(last_error());
    if (!set_timeout(fd.get(), SO_RCVTIMEO, io_limit) ||
        !set_timeout(fd.get(), SO_SNDTIMEO, io_limit))
        return std::unexpected(last_error());
    return TcpConnection(fd.release());
}

std::expected<void, std::string> TcpConnection::write_all(std::string_view bytes) {
    const int fd = static_cast<int>(socket_);
    while (!bytes.empty()) {
        // MSG_NOSIGNAL: a peer that went away is an error here, not the end of the process.
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0) {
            // Interrupted before any byte went out, so the same rest is sent again.
            if (errno == EINTR) continue;
            return std::unexpected(last_error());
        }
        if (sent == 0) return std::unexpected(std::string("failed to write whole buffer"));
        // A send may take less than it was given: if 4 of 10 bytes go out, the next round sends
        // the other 6.
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return {};
}

// A failure part of the way leaves the bytes received so far in `out`. A time-out comes back as
// the system's error text, and a size of 0 succeeds without reading.
std::expected<void, std::string> TcpConnection::read_exact(char* out, std::size_t size) {
    const int fd = static_cast<int>(socket_);
    while (size > 0) {
        const ssize_t got = ::recv(fd, out, size, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(last_error());
        }
        if (got == 0) return std::unexpected(std::string("failed to fill whole buffer"));
        out += got;
        size -= static_cast<std::size_t>(got);
    }
    return {};
}

}  // namespace platform
