#pragma once
// The signing side of pack signatures: a seed (the Ed25519 private key) with its key number,
// the public key text an installing launcher is given, and the content of unsup.sig.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "modplatform/error/pack_error.hpp"
#include "packwiz/signing/public_key.hpp"

namespace packwiz {

// The RFC 8032 secret key.
using Ed25519Seed = std::array<std::uint8_t, 32>;

enum class SignatureForm { Ed25519, Signify };

struct SigningKey {
    Ed25519Seed seed{};
    std::uint64_t key_number = 0;  // identifies the key in the signify forms; not derived from it
    bool operator==(const SigningKey&) const = default;
};

// The form that a user's key-format text asks for (is_signify_key_format).
SignatureForm signature_form(std::string_view key_format);

// A new key: 32 random bytes as seed, 8 random bytes read big-endian as key number. Fails with
// Other only when the system's random generator does.
modplatform::PackResult<SigningKey> generate_signing_key();

// The Ed25519 public key of `seed`.
Ed25519Key derive_public_key(const Ed25519Seed& seed);

// "ed25519 {base64 of the 32 key bytes}" or "signify {base64 of 'Ed', the key number as 8
// bytes big-endian, the 32 key bytes}"; parse_public_key reads both back.
std::string public_key_text(const Ed25519Seed& seed, std::uint64_t key_number, bool signify);

// The content of unsup.sig for `pack_toml` (the exact bytes returned to the caller): the 64
// signature bytes alone, or "untrusted comment: signature from vexora\n" followed by the base64
// of "Ed", the key number (8 bytes big-endian) and the signature, and "\n".
std::string sign_pack_toml(const Ed25519Seed& seed, std::uint64_t key_number, SignatureForm form,
                           std::string_view pack_toml);

}  // namespace packwiz
