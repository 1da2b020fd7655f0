#pragma once
// The packet layer of the game's network protocol as far as the status ping needs it: VarInts
// (7 bits a byte, lowest group first, at most 5 bytes), length-prefixed strings and packets.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "platform/tcp_connection.hpp"

namespace vexora {

// The longest status text accepted.
inline constexpr std::uint32_t kMaxStatusLength = 0x200000;

void append_varint(std::string& out, std::uint32_t value);
// The VarInt byte length, then the bytes.
void append_string(std::string& out, std::string_view text);

// The VarInt length of the body, then the body, written whole.
std::expected<void, std::string> send_packet(platform::TcpConnection& connection,
                                             std::string_view body);

// One byte at a time; "varint too long" past the fifth byte.
std::expected<std::uint32_t, std::string> read_packet_varint(platform::TcpConnection& connection);

// A VarInt length (at most kMaxStatusLength, else "bad string length"), then that many bytes of
// UTF-8.
std::expected<std::string, std::string> read_packet_string(platform::TcpConnection& connection);

// Why the bytes are not UTF-8 ("invalid utf-8 sequence of N bytes from index I", "incomplete
// utf-8 byte sequence from index I"), or nothing when they are.
std::optional<std::string> utf8_error(std::string_view bytes);

}  // namespace vexora
