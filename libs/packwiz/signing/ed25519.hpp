#pragma once
// Ed25519 through OpenSSL (this library's own; not installed for others). OpenSSL's raw key
// import takes any 32 bytes, so point decoding is done here.

#include <expected>
#include <string>
#include <string_view>

#include "packwiz/signing/signing_keys.hpp"

namespace packwiz::ed25519 {

// RFC 8032 section 5.1.3: whether `key` decodes to a point of the curve, or why not.
std::expected<void, std::string> check_point(const Ed25519Key& key);

// Pure Ed25519 (no pre-hash, no context); false for any defect of the signature.
bool verify(const Ed25519Key& key, std::string_view signature, std::string_view message);

Ed25519Key public_key(const Ed25519Seed& seed);
// The 64 signature bytes.
std::string sign(const Ed25519Seed& seed, std::string_view message);

}  // namespace packwiz::ed25519
