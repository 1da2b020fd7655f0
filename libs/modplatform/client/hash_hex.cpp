/*
 * Computes a digest with OpenSSL's one-shot call and spells it in hexadecimal, and compares two
 * such spellings digit by digit. Nothing is kept between calls.
 */
#include "modplatform/client/hash_hex.hpp"

#include <openssl/evp.h>

namespace modplatform {

std::string hash_hex(std::string_view format, std::string_view bytes) {
    const EVP_MD* algorithm = format == "sha1"     ? EVP_sha1()
                              : format == "sha512" ? EVP_sha512()
                                                   : EVP_sha256();
    // Room for the largest digest; length then tells how much was filled, such as 20 bytes for
    // SHA-1, which become 40 digits.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // Fails only when the library cannot allocate; the empty text then matches no stored hash.
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, algorithm, nullptr) != 1) {
        return {};
    }
    constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // The high half goes first, so the byte 0xa9 gives "a9".
        out += digits[digest[i] >> 4];
        out += digits[digest[i] & 0x0f];
    }
    return out;
}

bool same_digest(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Folds A to Z by hand, so the result does not depend on the process's locale.
    const auto lower = [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

}  // namespace modplatform
