#pragma once
// Standard base64 (RFC 4648 alphabet, with padding), read strictly: the one text that encodes the
// bytes, nothing around it.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

std::string encode_base64(std::string_view bytes);
// Nothing when the text is empty, not a whole number of groups, holds another character, or
// is not the canonical encoding of what it decodes to.
std::optional<std::string> decode_base64(std::string_view text);

}  // namespace platform
