#include "app/frame/discord_ipc.hpp"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "json/writer.hpp"

namespace app {
namespace {

constexpr std::uint32_t kOpHandshake = 0;
constexpr std::uint32_t kOpFrame = 1;
// Replies we read are small; a larger length means a confused peer.
constexpr std::uint32_t kMaxReply = 1 << 20;

bool write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool read_all(int fd, char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::recv(fd, data, size, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;  // closed, or the receive time-out passed
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void put_u32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

std::uint32_t get_u32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool send_frame(int fd, std::uint32_t opcode, std::string_view payload) {
    std::string frame;
    put_u32(frame, opcode);
    put_u32(frame, static_cast<std::uint32_t>(payload.size()));
    frame.append(payload);
    return write_all(fd, frame.data(), frame.size());
}

// Reads one reply frame; only an ordinary frame counts, a close frame is a refusal.
bool read_reply(int fd) {
    unsigned char header[8];
    if (!read_all(fd, reinterpret_cast<char*>(header), sizeof header)) return false;
    std::uint32_t opcode = get_u32(header);
    std::uint32_t length = get_u32(header + 4);
    if (length > kMaxReply) return false;
    std::vector<char> body(length);
    if (!read_all(fd, body.data(), body.size())) return false;
    return opcode == kOpFrame;
}

int open_socket(const std::string& path, bool check_peer) {
    sockaddr_un addr{};
    if (path.size() >= sizeof addr.sun_path) return -1;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    timeval timeout{2, 0};
    // On Unix sockets the send time-out also bounds connect.
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    int rc;
    do rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    while (rc < 0 && errno == EINTR);
    if (rc == 0 && check_peer) {
        // A shared temporary folder lets another user plant a socket there.
        ucred cred{};
        socklen_t len = sizeof cred;
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != ::getuid())
            rc = -1;
    }
    if (rc != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool handshake(int fd, std::string_view app_id) {
    std::string payload;
    json::Writer w(payload, json::Layout::Compact);
    w.begin_object();
    w.key("v");
    w.integer(1);
    w.key("client_id");
    w.string(app_id);
    w.end_object();
    w.finish();
    return send_frame(fd, kOpHandshake, payload) && read_reply(fd);
}

}  // namespace

std::unique_ptr<PresenceClient> PresenceClient::connect(std::string_view app_id) {
    struct Dir {
        std::string path;
        bool check_peer;
    };
    std::vector<Dir> dirs;
    if (const char* x = std::getenv("XDG_RUNTIME_DIR"); x && *x) dirs.push_back({x, false});
    // A folder named twice is tried once: a silent socket must cost one time-out, not two.
    auto add = [&](std::string path) {
        for (const Dir& d : dirs)
            if (d.path == path) return;
        dirs.push_back({std::move(path), true});
    };
    if (const char* t = std::getenv("TMPDIR"); t && *t) add(t);
    add("/tmp");
    for (const Dir& dir : dirs) {
        for (int i = 0; i < 10; ++i) {
            int fd = open_socket(dir.path + "/discord-ipc-" + std::to_string(i), dir.check_peer);
            if (fd < 0) continue;
            if (handshake(fd, app_id))
                return std::unique_ptr<PresenceClient>(new PresenceClient(fd));
            ::close(fd);
        }
    }
    return nullptr;
}

PresenceClient::~PresenceClient() { ::close(fd_); }

bool PresenceClient::set_activity(const std::optional<std::string>& activity_json) {
    static std::atomic<std::uint64_t> next_nonce{1};
    std::string payload = R"({"cmd":"SET_ACTIVITY","args":{"pid":)" + std::to_string(::getpid());
    if (activity_json) payload += ",\"activity\":" + *activity_json;
    payload += R"(},"nonce":")" + std::to_string(next_nonce++) + "\"}";
    return send_frame(fd_, kOpFrame, payload) && read_reply(fd_);
}

}  // namespace app
