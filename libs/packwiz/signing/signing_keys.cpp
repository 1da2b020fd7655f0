/*
 * Makes signing keys and writes public keys and pack signatures as plain Ed25519 or in signify
 * form. The public key is derived from the seed whenever it is needed. The layout has to match
 * what parse_public_key and verify_unsup_signature read, so tag, byte order and key number change
 * only together with them.
 */
#include "packwiz/signing/signing_keys.hpp"

#include <openssl/rand.h>

#include "packwiz/signing/ed25519.hpp"
#include "platform/base64.hpp"

namespace packwiz {

namespace {

constexpr std::string_view kSignifyTag = "Ed";
// The closing newline is needed: the verifier skips the first line and decodes the second.
constexpr std::string_view kSignifyComment = "untrusted comment: signature from vexora\n";

std::string big_endian(std::uint64_t value) {
    std::string bytes(8, '\0');
    // Filled from the last byte backwards: 258 gives six zero bytes, then 1 and 2.
    for (std::size_t i = 8; i-- > 0; value >>= 8) bytes[i] = static_cast<char>(value & 0xff);
    return bytes;
}

// A view into `key`, valid only as long as that array lives.
std::string_view as_bytes(const Ed25519Key& key) {
    return {reinterpret_cast<const char*>(key.data()), key.size()};
}

}  // namespace

SignatureForm signature_form(std::string_view key_format) {
    return is_signify_key_format(key_format) ? SignatureForm::Signify : SignatureForm::Ed25519;
}

modplatform::PackResult<SigningKey> generate_signing_key() {
    SigningKey key;
    std::array<unsigned char, 8> number{};
    if (RAND_bytes(key.seed.data(), static_cast<int>(key.seed.size())) != 1 ||
        RAND_bytes(number.data(), static_cast<int>(number.size())) != 1) {
        return std::unexpected(modplatform::PackwizError::other(
            "cannot make a signing key: the random generator failed"));
    }
    for (const unsigned char byte : number) key.key_number = key.key_number << 8 | byte;
    return key;
}

Ed25519Key derive_public_key(const Ed25519Seed& seed) { return ed25519::public_key(seed); }

std::string public_key_text(const Ed25519Seed& seed, std::uint64_t key_number, bool signify) {
    const Ed25519Key key = ed25519::public_key(seed);
    // The plain form has no place for the key number, so it is ignored here.
    if (!signify) return "ed25519 " + platform::encode_base64(as_bytes(key));
    return "signify " + platform::encode_base64(std::string(kSignifyTag) + big_endian(key_number) +
                                                std::string(as_bytes(key)));
}

std::string sign_pack_toml(const Ed25519Seed& seed, std::uint64_t key_number, SignatureForm form,
                           std::string_view pack_toml) {
    // Both forms carry the same signature over the exact bytes of pack_toml; signify wraps it into
    // 2 + 8 + 64 = 74 bytes before encoding.
    std::string signature = ed25519::sign(seed, pack_toml);
    if (form == SignatureForm::Ed25519) return signature;
    return std::string(kSignifyComment) +
           platform::encode_base64(std::string(kSignifyTag) + big_endian(key_number) + signature) +
           "\n";
}

}  // namespace packwiz
