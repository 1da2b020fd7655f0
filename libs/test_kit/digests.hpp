#pragma once

#include <string>
#include <string_view>

namespace test_kit {

// The SHA-1 of `bytes` in lower-case hex, as version documents and sha1sum give it.
std::string sha1_hex(std::string_view bytes);
// The SHA-256 of `bytes` in lower-case hex, as release listings give it.
std::string sha256_hex(std::string_view bytes);

}  // namespace test_kit
