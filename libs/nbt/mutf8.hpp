#pragma once
// The format's modified UTF-8 (Java's form) to and from UTF-8 text.

#include <expected>
#include <string>
#include <string_view>

namespace nbt {

// The longest encoded string the format can hold (its length is a 16-bit unsigned count).
inline constexpr std::size_t kMaxStringBytes = 65535;

// Decodes modified UTF-8 to UTF-8. Accepts C0 80 and a plain 00 as NUL, a surrogate pair of two
// 3-byte sequences as one character, and a 4-byte UTF-8 sequence. Refuses a lone surrogate, a cut
// sequence, any other overlong form and the bytes F5..FF; the error text says at which byte.
std::expected<std::string, std::string> decode_mutf8(std::string_view bytes);

// Encodes UTF-8 text in the canonical modified form (NUL as C0 80, characters above U+FFFF as
// surrogate pairs). Fails on text that is not UTF-8 and when the encoding passes 65,535 bytes.
std::expected<std::string, std::string> encode_mutf8(std::string_view text);

}  // namespace nbt
