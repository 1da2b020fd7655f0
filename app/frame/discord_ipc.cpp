/*
 * Finds a Discord socket that completes the handshake, then sends activity requests over it. Each
 * message is one frame: opcode and payload length as 32-bit little-endian numbers, then the JSON.
 * Handshake and activity update both read one reply per request, which keeps the stream aligned on
 * frame headers.
 */
#include "app/frame/discord_ipc.hpp"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "json/writer.hpp"
#include "platform/process_id.hpp"

namespace app {
namespace {

constexpr std::uint32_t kOpHandshake = 0;
constexpr std::uint32_t kOpFrame = 1;
// Replies we read are small; a larger length means a confused peer.
constexpr std::uint32_t kMaxReply = 1 << 20;

// Every blocking step, connect included.
constexpr std::chrono::seconds kTimeLimit{2};

// Lowest byte first, whatever the host's byte order: 258 is written as 02 01 00 00.
void put_u32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

std::uint32_t get_u32(const unsigned char* p) {
    // The top byte is widened to unsigned before its shift; as a promoted int, a value of 128 or
    // more would not fit after moving up 24 bits.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool send_frame(platform::LocalSocket& socket, std::uint32_t opcode, std::string_view payload) {
    std::string frame;
    put_u32(frame, opcode);
    // The length leaves out the 8 header bytes: a 20-byte payload makes a 28-byte frame.
    put_u32(frame, static_cast<std::uint32_t>(payload.size()));
    frame.append(payload);
    return socket.write_all(frame.data(), frame.size());
}

// Reads one reply frame; only an ordinary frame counts, a close frame is a refusal.
bool read_reply(platform::LocalSocket& socket) {
    unsigned char header[8];
    if (!socket.read_all(reinterpret_cast<char*>(header), sizeof header)) return false;
    std::uint32_t opcode = get_u32(header);
    std::uint32_t length = get_u32(header + 4);
    // Checked before the buffer is allocated, since the peer chooses this number: 1048576 still
    // passes, 1048577 does not.
    if (length > kMaxReply) return false;
    std::vector<char> body(length);
    // The body is taken off the socket although its JSON is not looked at; left there, it would be
    // read as the next reply's header.
    if (!socket.read_all(body.data(), body.size())) return false;
    return opcode == kOpFrame;
}

bool handshake(platform::LocalSocket& socket, std::string_view app_id) {
    std::string payload;
    json::Writer w(payload, json::Layout::Compact);
    w.begin_object();
    w.key("v");
    w.integer(1);
    w.key("client_id");
    w.string(app_id);
    w.end_object();
    w.finish();
    return send_frame(socket, kOpHandshake, payload) && read_reply(socket);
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
            // A shared temporary folder lets another user plant a socket there.
            auto socket = platform::LocalSocket::connect(
                dir.path + "/discord-ipc-" + std::to_string(i), kTimeLimit, dir.check_peer);
            if (!socket) continue;
            // A socket that connects but fails the handshake does not end the search; the next
            // number is tried. The constructor is private, hence the plain `new` instead of
            // make_unique.
            if (handshake(*socket, app_id))
                return std::unique_ptr<PresenceClient>(new PresenceClient(std::move(*socket)));
        }
    }
    return nullptr;
}

PresenceClient::~PresenceClient() = default;

bool PresenceClient::set_activity(const std::optional<std::string>& activity_json) {
    // One counter for the whole process, so a client made after a reconnect does not repeat an
    // earlier nonce.
    static std::atomic<std::uint64_t> next_nonce{1};
    std::string payload =
        R"({"cmd":"SET_ACTIVITY","args":{"pid":)" + std::to_string(platform::current_process_id());
    // The text is spliced in as it stands, so it must already be valid JSON. Without it the
    // arguments hold the pid alone.
    if (activity_json) payload += ",\"activity\":" + *activity_json;
    payload += R"(},"nonce":")" + std::to_string(next_nonce++) + "\"}";
    return send_frame(socket_, kOpFrame, payload) && read_reply(socket_);
}

}  // namespace app
