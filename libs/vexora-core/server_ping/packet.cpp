/*
 * Encodes and decodes the VarInts, strings and packets that a status ping exchanges over a TCP
 * connection. Writers append to a buffer that `send_packet` prefixes with its length, while
 * readers take their bytes straight from the connection and pass its errors on.
 */
#include "vexora-core/server_ping/packet.hpp"

#include <fmt/format.h>

#include "utf8/utf8_text.hpp"

namespace vexora {

// The high bit marks that more bytes follow: 300 becomes AC 02, and 0 is a single zero byte.
void append_varint(std::string& out, std::uint32_t value) {
    while (value >= 0x80) {
        out += static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    out += static_cast<char>(value);
}

void append_string(std::string& out, std::string_view text) {
    append_varint(out, static_cast<std::uint32_t>(text.size()));
    out += text;
}

std::expected<void, std::string> send_packet(platform::TcpConnection& connection,
                                             std::string_view body) {
    // Length and body are joined first so that they go out in one write.
    std::string packet;
    append_varint(packet, static_cast<std::uint32_t>(body.size()));
    packet += body;
    return connection.write_all(packet);
}

std::expected<std::uint32_t, std::string> read_packet_varint(platform::TcpConnection& connection) {
    std::uint32_t value = 0;
    for (int shift = 0;; shift += 7) {
        char byte = 0;
        // Reading ahead would swallow bytes that belong to the next field.
        if (auto read = connection.read_exact(&byte, 1); !read)
            return std::unexpected(read.error());
        const auto bits = static_cast<unsigned char>(byte);
        value |= static_cast<std::uint32_t>(bits & 0x7F) << shift;
        if ((bits & 0x80) == 0) return value;
        // Shift 28 is the fifth byte. Stopping here keeps the shift below the 32 bits of `value`.
        if (shift == 28) return std::unexpected(std::string("varint too long"));
    }
}

std::expected<std::string, std::string> read_packet_string(platform::TcpConnection& connection) {
    auto length = read_packet_varint(connection);
    if (!length) return std::unexpected(length.error());
    // The length comes from the other side, so it is checked before that much memory is allocated.
    if (*length > kMaxStatusLength) return std::unexpected(std::string("bad string length"));
    std::string text(*length, '\0');
    if (auto read = connection.read_exact(text.data(), text.size()); !read)
        return std::unexpected(read.error());
    if (auto bad = utf8_error(text)) return std::unexpected(std::move(*bad));
    return text;
}

std::optional<std::string> utf8_error(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const utf8::Sequence sequence = utf8::sequence_at(s, i);
        // Well-formed sequences are skipped whole, so the reported index is that of the first bad
        // byte sequence.
        if (sequence.well_formed) {
            i += sequence.length;
            continue;
        }
        // The length of the ill-formed subpart: the bytes of a valid sequence at i before it
        // breaks off, or the one byte that begins none.
        if (sequence.cut) return fmt::format("incomplete utf-8 byte sequence from index {}", i);
        return fmt::format("invalid utf-8 sequence of {} bytes from index {}", sequence.length, i);
    }
    return std::nullopt;
}

}  // namespace vexora
