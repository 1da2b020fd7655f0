#pragma once
// Verification of minisign signatures with Ed25519: the public key file and the signature file
// of the published minisign format, each carried as base64 of the whole file text.

#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace self_update {

struct MinisignKey {
    std::array<unsigned char, 8> key_id{};
    std::array<unsigned char, 32> public_key{};
};

// A key file: an optional "untrusted comment:" line, then the key line, base64 of "Ed", the key
// id and the Ed25519 public key. `encoded` is base64 of that file's text.
std::expected<MinisignKey, std::string> read_minisign_key(std::string_view encoded);

// Checks `message` against a signature file (base64 of its text: untrusted comment, signature
// line, trusted comment, global signature). Both the signature over the message ("Ed": the
// message itself, "ED": its BLAKE2b-512 digest) and the global signature over the signature and
// the trusted comment must verify with `key`, and the key ids must agree. Answers the trusted
// comment, which the signature vouches for.
std::expected<std::string, std::string> verify_minisign(const MinisignKey& key,
                                                        std::string_view message,
                                                        std::string_view encoded_signature);

// The key id as minisign shows it: 16 upper-case hexadecimal digits of the little-endian number.
std::string key_id_text(const std::array<unsigned char, 8>& key_id);

}  // namespace self_update
