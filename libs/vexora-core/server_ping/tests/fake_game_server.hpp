#pragma once
// A server-list-ping server for one test and one connection, on 127.0.0.1 (or ::1): it records
// the handshake and status request it receives, then answers the bytes it was given and closes,
// or stays silent until the client gives up.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <thread>

#include "platform/unique_fd.hpp"

namespace vexora::testing {

// The game protocol's VarInt, written here independently of the code under test.
inline std::string varint(std::uint32_t value) {
    std::string out;
    do {
        char byte = static_cast<char>(value & 0x7F);
        value >>= 7;
        if (value != 0) byte = static_cast<char>(byte | 0x80);
        out += byte;
    } while (value != 0);
    return out;
}

// A status answer packet: length, id, then the text with its VarInt length.
inline std::string status_packet(std::string_view text, char id = 0x00) {
    std::string body(1, id);
    body += varint(static_cast<std::uint32_t>(text.size()));
    body += text;
    return varint(static_cast<std::uint32_t>(body.size())) + body;
}

class FakeGameServer {
public:
    enum class Mode { Answer, Silent };

    explicit FakeGameServer(std::string reply, Mode mode = Mode::Answer)
        : reply_(std::move(reply)), mode_(mode) {}
    FakeGameServer(const FakeGameServer&) = delete;
    FakeGameServer& operator=(const FakeGameServer&) = delete;
    ~FakeGameServer() {
        if (thread_.joinable()) thread_.join();
    }

    // False when the loopback address of that family cannot be bound.
    bool start(int family = AF_INET) {
        platform::UniqueFd listener(::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (listener.get() < 0) return false;
        sockaddr_storage storage{};
        socklen_t length = 0;
        if (family == AF_INET) {
            auto* in = reinterpret_cast<sockaddr_in*>(&storage);
            in->sin_family = AF_INET;
            in->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            length = sizeof(sockaddr_in);
        } else {
            auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
            in6->sin6_family = AF_INET6;
            in6->sin6_addr = in6addr_loopback;
            length = sizeof(sockaddr_in6);
        }
        if (::bind(listener.get(), reinterpret_cast<sockaddr*>(&storage), length) != 0 ||
            ::listen(listener.get(), 1) != 0 ||
            ::getsockname(listener.get(), reinterpret_cast<sockaddr*>(&storage), &length) != 0)
            return false;
        port_ = ntohs(family == AF_INET ? reinterpret_cast<sockaddr_in*>(&storage)->sin_port
                                        : reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port);
        thread_ = std::thread([this, fd = std::move(listener)]() mutable { serve(fd.get()); });
        return true;
    }

    std::uint16_t port() const { return port_; }

    // The bytes the client sent, once the connection is over.
    std::string received() {
        if (thread_.joinable()) thread_.join();
        return received_;
    }

private:
    // True once the buffer holds two whole packets.
    static bool two_packets(std::string_view bytes) {
        for (int packet = 0; packet < 2; ++packet) {
            std::uint32_t length = 0;
            std::size_t i = 0;
            for (int shift = 0;; shift += 7, ++i) {
                if (i >= bytes.size() || shift > 28) return false;
                const auto byte = static_cast<unsigned char>(bytes[i]);
                length |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
                if ((byte & 0x80) == 0) break;
            }
            bytes.remove_prefix(i + 1);
            if (bytes.size() < length) return false;
            bytes.remove_prefix(length);
        }
        return true;
    }

    void serve(int listener) {
        // Bounded waits: a test whose client never comes must not hang.
        pollfd waiting{listener, POLLIN, 0};
        if (::poll(&waiting, 1, 10000) != 1) return;
        platform::UniqueFd client(::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC));
        if (client.get() < 0) return;
        timeval limit{10, 0};
        ::setsockopt(client.get(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        char buffer[4096];
        while (mode_ == Mode::Silent || !two_packets(received_)) {
            const ssize_t got = ::recv(client.get(), buffer, sizeof buffer, 0);
            if (got <= 0) return;
            received_.append(buffer, static_cast<std::size_t>(got));
        }
        for (std::string_view rest = reply_; !rest.empty();) {
            const ssize_t sent = ::send(client.get(), rest.data(), rest.size(), MSG_NOSIGNAL);
            if (sent <= 0) return;
            rest.remove_prefix(static_cast<std::size_t>(sent));
        }
    }

    std::string reply_;
    Mode mode_;
    std::uint16_t port_ = 0;
    std::string received_;  // written by the thread until it ends
    std::thread thread_;
};

}  // namespace vexora::testing
