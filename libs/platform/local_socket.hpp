#pragma once
// A stream connection to a local socket of another program on this machine (a named socket in
// a folder), with send and receive time-outs, for small framed exchanges.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

class LocalSocket {
public:
    // Connects to the socket at `path`; every send and receive, and the connect itself, gives up
    // after `limit`. With `same_user_only`, a socket served by another user is refused: a shared
    // temporary folder lets anyone plant one there. None on any failure.
    static std::optional<LocalSocket> connect(const std::string& path, std::chrono::seconds limit,
                                              bool same_user_only);

    LocalSocket(LocalSocket&& other) noexcept;
    LocalSocket& operator=(LocalSocket&& other) noexcept;
    LocalSocket(const LocalSocket&) = delete;
    LocalSocket& operator=(const LocalSocket&) = delete;
    ~LocalSocket();

    // All bytes; false when the peer is gone, the time-out passed or the system failed. A peer
    // that went away never ends the process.
    bool write_all(const char* data, std::size_t size);
    // Exactly `size` bytes; false when the stream ended first, the time-out passed or the system
    // failed.
    bool read_all(char* data, std::size_t size);

private:
    explicit LocalSocket(std::intptr_t socket) : socket_(socket) {}
    std::intptr_t socket_ = -1;  // the system's handle; -1 once moved from
};

}  // namespace platform
