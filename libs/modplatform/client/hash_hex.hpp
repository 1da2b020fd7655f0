#pragma once
// Content digests chosen by the hash-format names of the packwiz format.

#include <string>
#include <string_view>

namespace modplatform {

// The digest of `bytes` in lowercase hexadecimal: SHA-1 for "sha1", SHA-512 for "sha512" and
// SHA-256 for any other name ("SHA1" and "md5" included), the names compared exactly.
std::string hash_hex(std::string_view format, std::string_view bytes);

// Whether two hexadecimal digests are the same, letter case aside (platforms give either).
bool same_digest(std::string_view a, std::string_view b);

}  // namespace modplatform
