/*
 * Pings a game server over a fresh TCP connection and returns the outcome as a ServerStatus. The
 * address is parsed, its host and port may be replaced by those of an SRV record, and ask_status
 * then connects, sends two packets and reads one answer. Failures travel upwards as texts in
 * std::expected until ping_game_server folds them into an offline status.
 */
#include "vexora-core/server_ping/server_ping.hpp"

#include <chrono>
#include <exception>

#include "platform/tcp_connection.hpp"
#include "vexora-core/server_ping/packet.hpp"
#include "vexora-core/server_ping/server_address.hpp"
#include "vexora-core/server_ping/srv_lookup.hpp"
#include "vexora-core/server_ping/status_answer.hpp"

namespace vexora {

namespace {

constexpr std::chrono::milliseconds kConnectLimit{5000};
constexpr std::chrono::milliseconds kIoLimit{5000};
// As a VarInt this takes five bytes, FF FF FF FF 0F.
constexpr std::uint32_t kAnyProtocol = 0xFFFFFFFF;  // -1: the server answers with its own
constexpr std::uint32_t kStatusState = 1;

ServerStatus offline(std::string error) {
    ServerStatus status;
    status.error = std::move(error);
    return status;
}

// Gives the body without its length prefix. The port goes high byte first: 25565 is 0x63DD, so
// 0x63 and then 0xDD.
std::string handshake(std::string_view host, std::uint16_t port) {
    std::string body(1, '\x00');
    append_varint(body, kAnyProtocol);
    append_string(body, host);
    body += static_cast<char>(port >> 8);
    body += static_cast<char>(port & 0xFF);
    append_varint(body, kStatusState);
    return body;
}

// Handshake into the status state and the status request, then the answer's text and the time
// the exchange took.
std::expected<ServerStatus, std::string> ask_status(const std::string& host, std::uint16_t port) {
    auto address = platform::resolve_first(host, port);
    if (!address) return std::unexpected(address.error());
    // Started after the name is resolved, so neither the SRV lookup nor the resolver counts
    // towards the ping.
    const auto start = std::chrono::steady_clock::now();
    auto connection = platform::connect_tcp(*address, kConnectLimit, kIoLimit);
    if (!connection) return std::unexpected(connection.error());
    if (auto sent = send_packet(*connection, handshake(host, port)); !sent)
        return std::unexpected(sent.error());
    // The length is given because a view made from the literal alone would end at the zero byte
    // and be empty.
    if (auto sent = send_packet(*connection, std::string_view("\x00", 1)); !sent)
        return std::unexpected(sent.error());
    // The packet's length and id are not looked at.
    for (int i = 0; i < 2; ++i) {
        if (auto skipped = read_packet_varint(*connection); !skipped)
            return std::unexpected(skipped.error());
    }
    auto text = read_packet_string(*connection);
    if (!text) return std::unexpected(text.error());
    const auto elapsed = std::chrono::steady_clock::now() - start;
    (void)connection->close();
    auto status = read_status_answer(*text);
    if (!status) return std::unexpected(status.error());
    // Cut to whole milliseconds, so an exchange of 0.9 ms reports 0.
    status->ping_ms = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    return status;
}

}  // namespace

ServerStatus ping_game_server(std::string_view address, std::string_view doh_base) {
    // Nothing may escape to the caller; a status answer can ask for 2 MiB at once.
    try {
        ServerAddress target = parse_server_address(address);
        std::uint16_t port = target.port.value_or(kDefaultGamePort);
        // A lookup that gives nothing leaves the typed host and the default port. A record
        // replaces both, and the handshake then names the record's target.
        if (wants_srv_lookup(target)) {
            if (auto srv = lookup_srv(target.host, doh_base)) {
                target.host = std::move(srv->host);
                port = srv->port;
            }
        }
        auto status = ask_status(target.host, port);
        if (!status) return offline(std::move(status.error()));
        return std::move(*status);
    } catch (const std::exception& e) {
        return offline(e.what());
    }
}

}  // namespace vexora
