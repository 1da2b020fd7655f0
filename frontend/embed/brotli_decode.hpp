#pragma once
// One Brotli stream (RFC 7932) decoded into a new buffer.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace frontend {

// The decoded bytes; nothing when the stream is damaged, truncated or followed by more data.
// `expected_size` only sizes the buffer up front.
std::optional<std::string> decode_brotli(std::string_view stream, std::size_t expected_size = 0);

}  // namespace frontend
