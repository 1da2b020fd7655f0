#pragma once
// A stand-in Discord client on discord-ipc-0 of a fresh XDG_RUNTIME_DIR, for presence tests.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "test_kit/files.hpp"
#include "test_kit/scoped_env.hpp"

namespace app::testing {

struct Frame {
    std::uint32_t opcode;
    std::string body;
};

inline bool read_n(int fd, char* p, std::size_t n) {
    while (n > 0) {
        ssize_t r = ::recv(fd, p, n, 0);
        if (r <= 0) return false;
        p += r;
        n -= static_cast<std::size_t>(r);
    }
    return true;
}

inline void send_frame(int fd, std::uint32_t opcode, const std::string& body) {
    std::string out;
    for (std::uint32_t v : {opcode, static_cast<std::uint32_t>(body.size())})
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
    out += body;
    ASSERT_EQ(::send(fd, out.data(), out.size(), MSG_NOSIGNAL), static_cast<ssize_t>(out.size()));
}

// A stand-in Discord client on discord-ipc-0 of a fresh XDG_RUNTIME_DIR. It serves one connection,
// records every frame and, when `answer`, replies to each; it ends when the launcher hangs up.
class FakeDiscord {
public:
    explicit FakeDiscord(bool answer) {
        env_.set("XDG_RUNTIME_DIR", dir_.path().string());
        env_.set("TMPDIR", dir_.path().string());
        listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::string path = (dir_.path() / "discord-ipc-0").string();
        std::strcpy(addr.sun_path, path.c_str());
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        EXPECT_EQ(::listen(listener_, 4), 0);
        thread_ = std::thread([this, answer] {
            int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) return;
            for (;;) {
                unsigned char header[8];
                if (!read_n(fd, reinterpret_cast<char*>(header), 8)) break;
                auto u32 = [&](int at) {
                    return header[at] | (header[at + 1] << 8) | (header[at + 2] << 16) |
                           (static_cast<std::uint32_t>(header[at + 3]) << 24);
                };
                Frame f{u32(0), std::string(u32(4), '\0')};
                if (!read_n(fd, f.body.data(), f.body.size())) break;
                frames_.push_back(f);
                if (answer) send_frame(fd, 1, R"({"cmd":"DISPATCH","evt":"READY"})");
            }
            ::close(fd);
        });
    }
    ~FakeDiscord() { finish(); }
    // Waits for the launcher to hang up; the frames are then complete.
    const std::vector<Frame>& finish() {
        if (thread_.joinable()) thread_.join();
        if (listener_ >= 0) ::close(listener_);
        listener_ = -1;
        return frames_;
    }

private:
    test_kit::TempDir dir_;
    test_kit::ScopedEnv env_;
    int listener_ = -1;
    std::thread thread_;
    std::vector<Frame> frames_;
};

}  // namespace app::testing
