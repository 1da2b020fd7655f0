#include "vexora-core/server_ping/packet.hpp"

#include <fmt/format.h>

namespace vexora {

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
    std::string packet;
    append_varint(packet, static_cast<std::uint32_t>(body.size()));
    packet += body;
    return connection.write_all(packet);
}

std::expected<std::uint32_t, std::string> read_packet_varint(platform::TcpConnection& connection) {
    std::uint32_t value = 0;
    for (int shift = 0;; shift += 7) {
        char byte = 0;
        if (auto read = connection.read_exact(&byte, 1); !read)
            return std::unexpected(read.error());
        const auto bits = static_cast<unsigned char>(byte);
        value |= static_cast<std::uint32_t>(bits & 0x7F) << shift;
        if ((bits & 0x80) == 0) return value;
        if (shift == 28) return std::unexpected(std::string("varint too long"));
    }
}

std::expected<std::string, std::string> read_packet_string(platform::TcpConnection& connection) {
    auto length = read_packet_varint(connection);
    if (!length) return std::unexpected(length.error());
    if (*length > kMaxStatusLength) return std::unexpected(std::string("bad string length"));
    std::string text(*length, '\0');
    if (auto read = connection.read_exact(text.data(), text.size()); !read)
        return std::unexpected(read.error());
    if (auto bad = utf8_error(text)) return std::unexpected(std::move(*bad));
    return text;
}

std::optional<std::string> utf8_error(std::string_view s) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = byte(i);
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The sequence length and the range of its second byte, which rules out overlong
        // forms, surrogates and code points above U+10FFFF.
        std::size_t length = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF)
            length = 2;
        else if (c == 0xE0)
            length = 3, lo = 0xA0;
        else if (c == 0xED)
            length = 3, hi = 0x9F;
        else if (c >= 0xE1 && c <= 0xEF)
            length = 3;
        else if (c == 0xF0)
            length = 4, lo = 0x90;
        else if (c == 0xF4)
            length = 4, hi = 0x8F;
        else if (c >= 0xF1 && c <= 0xF3)
            length = 4;
        // How many bytes of a valid sequence stand at i before it breaks off.
        std::size_t good = length == 0 ? 0 : 1;
        for (std::size_t k = 1; k < length && i + k < s.size(); ++k) {
            const unsigned char d = byte(i + k);
            const bool fits = k == 1 ? d >= lo && d <= hi : d >= 0x80 && d <= 0xBF;
            if (!fits) break;
            ++good;
        }
        if (length != 0 && good == length) {
            i += length;
            continue;
        }
        if (length != 0 && i + good == s.size())
            return fmt::format("incomplete utf-8 byte sequence from index {}", i);
        return fmt::format("invalid utf-8 sequence of {} bytes from index {}", good == 0 ? 1 : good,
                           i);
    }
    return std::nullopt;
}

}  // namespace vexora
