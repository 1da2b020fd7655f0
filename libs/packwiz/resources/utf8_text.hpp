#pragma once
// Bytes from outside made fit for text.

#include <string>
#include <string_view>

namespace packwiz {

// The bytes as UTF-8, each byte that does not start a well-formed sequence replaced by U+FFFD.
std::string utf8_replacing(std::string_view bytes);

}  // namespace packwiz
