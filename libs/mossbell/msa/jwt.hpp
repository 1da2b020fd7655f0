#pragma once
// The claims of a JSON Web Token (RFC 7519), read without verifying its signature: the sign-in
// only takes the Xbox user id out of a token it has just been given over TLS.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace mossbell {

// The claims' JSON text of a token of three dot-separated segments whose header and claims are
// base64url (without padding) JSON objects; the signature segment is not looked at. `exp` is
// required, a number of seconds since 1970, and refused below `now` minus `leeway`. The fault
// names the segment or claim, never a value.
std::expected<std::string, std::string> jwt_claims(std::string_view token, std::int64_t now,
                                                   std::int64_t leeway = 60);

}  // namespace mossbell
