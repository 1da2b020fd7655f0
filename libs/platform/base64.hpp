#pragma once
// Standard base64 (RFC 4648 alphabet, with padding), read strictly: the one text that encodes the
// bytes, nothing around it.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

std::string encode_base64(std::string_view bytes);
// The bytes, or why the text is not the canonical encoding of any: it is empty, not a whole
// number of 4-character groups, holds a character outside the alphabet (white space included)
// or padding before the end, or has unused bits set in its last group.
std::expected<std::string, std::string> read_base64(std::string_view text);
// read_base64 without the reason.
std::optional<std::string> decode_base64(std::string_view text);

}  // namespace platform
