#pragma once
// Bytes from outside (files, web bodies, child processes, library messages) made fit for text
// that travels as UTF-8: records, JSON answers and events.

#include <string>
#include <string_view>

namespace platform {

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or code points above
// U+10FFFF).
bool is_utf8(std::string_view bytes);

// The bytes as UTF-8, each maximal ill-formed subpart (an incomplete sequence at the end
// included) replaced by one U+FFFD, as lossy decoders commonly do.
std::string utf8_replacing(std::string_view bytes);

}  // namespace platform
