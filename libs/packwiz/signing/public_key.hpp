#pragma once
// The public key an instance trusts for its pack, and the check of a pack's unsup.sig against
// it: a plain Ed25519 key with a 64-byte signature file, or a signify key (tag "Ed" and an
// 8-byte key number) with a two-line text signature file.

#include <array>
#include <cstdint>
#include <string_view>
#include <variant>

#include "modplatform/error/pack_error.hpp"

namespace packwiz {

// An Ed25519 public key: 32 bytes that decode to a curve point (RFC 8032 section 5.1.3).
using Ed25519Key = std::array<std::uint8_t, 32>;

struct UnsupEd25519Key {
    Ed25519Key key{};
    bool operator==(const UnsupEd25519Key&) const = default;
};

struct UnsupSignifyKey {
    std::uint64_t key_number = 0;
    Ed25519Key key{};
    bool operator==(const UnsupSignifyKey&) const = default;
};

using UnsupPublicKey = std::variant<UnsupEd25519Key, UnsupSignifyKey>;

// Reads "ed25519 <base64 of 32 bytes>" or "signify <base64 of 'Ed', key number, key>". Fails
// with Other: "public key must be 'ed25519 <base64>' or 'signify <base64>'", "invalid base64:
// {}", "ed25519 public key must be 32 bytes", "not a signify Ed25519 public key", "invalid
// ed25519 public key: {}" or "unknown public key type '{}'". The base64 is decoded before the
// word is looked at.
modplatform::PackResult<UnsupPublicKey> parse_public_key(std::string_view text);

// Whether `signature_file` (the bytes of unsup.sig) signs `signed_bytes` (pack.toml exactly as
// the installer parsed it) under `key`. Every defect of the file answers false.
bool verify_unsup_signature(const UnsupPublicKey& key, std::string_view signed_bytes,
                            std::string_view signature_file);

// False only when the text, trimmed and in ASCII lower case, is "ed25519"; the empty text
// asks for the signify form.
bool is_signify_key_format(std::string_view key_format);

}  // namespace packwiz
