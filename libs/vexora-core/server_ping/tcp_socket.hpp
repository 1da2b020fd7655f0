#pragma once
// A TCP connection on plain POSIX sockets with a connect limit and read and write time-outs.
// Failures are texts: the system's message with its code, or what fell short.

#include <sys/socket.h>

#include <chrono>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "platform/unique_fd.hpp"

namespace vexora {

struct SocketAddress {
    sockaddr_storage storage{};
    socklen_t length = 0;
};

// "<the system's message> (os error N)".
std::string os_error_text(int code);

// The first address the system's resolver gives for the host and port; no second try with
// others. "could not resolve host" when it gives none.
std::expected<SocketAddress, std::string> resolve_first(std::string_view host, std::uint16_t port);

// Connects within `connect_limit` ("connection timed out" past it), then sets the read and write
// time-outs of the blocking socket to `io_limit`.
std::expected<platform::UniqueFd, std::string> connect_tcp(const SocketAddress& address,
                                                           std::chrono::milliseconds connect_limit,
                                                           std::chrono::milliseconds io_limit);

// All bytes, in as many sends as it takes: "failed to write whole buffer" when a send writes none.
std::expected<void, std::string> write_all(int fd, std::string_view bytes);

// Exactly `size` bytes: "failed to fill whole buffer" when the stream ends first.
std::expected<void, std::string> read_exact(int fd, char* out, std::size_t size);

}  // namespace vexora
