/*
 * Hashes a byte string with OpenSSL's one-shot functions and spells the raw digest in hex through
 * one shared helper.
 */
#include "test_kit/digests.hpp"

#include <openssl/sha.h>

namespace test_kit {

namespace {

std::string hex(const unsigned char* digest, std::size_t length) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * length);
    for (std::size_t i = 0; i < length; ++i) {
        // High half first, with zeros kept: 0x0f becomes "0f". The text is thus twice the digest's
        // length, 40 characters for SHA-1 and 64 for SHA-256.
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 0xf];
    }
    return out;
}

}  // namespace

std::string sha1_hex(std::string_view bytes) {
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    return hex(digest, SHA_DIGEST_LENGTH);
}

std::string sha256_hex(std::string_view bytes) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    return hex(digest, SHA256_DIGEST_LENGTH);
}

}  // namespace test_kit
