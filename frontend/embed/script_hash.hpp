#pragma once
// The content-security hash of a script, for the policy's `script-src`.

#include <string>
#include <string_view>

namespace frontend {

// "sha256-" and the Base64 form of the script text's SHA-256 digest.
std::string script_hash(std::string_view script);

}  // namespace frontend
