#pragma once
// A TCP connection with a connect limit and read and write time-outs. Failures are texts: the
// system's message with its code, or what fell short.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace platform {

// "<the system's message> (os error N)".
std::string os_error_text(int code);

// An address the system's resolver gave, as the system's socket calls take it.
struct SocketAddress {
    alignas(std::max_align_t) std::array<std::byte, 128> bytes{};
    std::size_t length = 0;
};

// The first address the system's resolver gives for the host and port; no second try with
// others. "could not resolve host" when it gives none.
std::expected<SocketAddress, std::string> resolve_first(std::string_view host, std::uint16_t port);

// A connected, blocking stream socket; closed when dropped unless closed earlier. Move-only.
class TcpConnection {
public:
    TcpConnection(TcpConnection&& other) noexcept;
    TcpConnection& operator=(TcpConnection&& other) noexcept;
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;
    ~TcpConnection();

    // All bytes, in as many sends as it takes: "failed to write whole buffer" when a send writes
    // none. A peer that went away is an error here, never the end of the process.
    std::expected<void, std::string> write_all(std::string_view bytes);
    // Exactly `size` bytes: "failed to fill whole buffer" when the stream ends first.
    std::expected<void, std::string> read_exact(char* out, std::size_t size);
    // False when the system reports an error on closing.
    bool close();

private:
    friend std::expected<TcpConnection, std::string> connect_tcp(
        const SocketAddress& address, std::chrono::milliseconds connect_limit,
        std::chrono::milliseconds io_limit);
    explicit TcpConnection(std::intptr_t socket) : socket_(socket) {}
    std::intptr_t socket_ = -1;  // the system's handle; -1 once closed or moved from
};

// Connects within `connect_limit` ("connection timed out" past it), then sets the read and write
// time-outs of the blocking socket to `io_limit`.
std::expected<TcpConnection, std::string> connect_tcp(const SocketAddress& address,
                                                      std::chrono::milliseconds connect_limit,
                                                      std::chrono::milliseconds io_limit);

}  // namespace platform
