/*
 * Turns UUID texts into 16 bytes and back, and makes new ids from an MD5 digest or from random
 * bytes. Parsing picks the form by the text's length, strips what surrounds the digits and leaves
 * the rest to one digit reader, so all forms end in the same bytes. Both ways of making an id
 * finish with the same step, which stamps version and variant over raw bytes. OpenSSL supplies
 * digest and randomness, and its failures come back as error text.
 */
#include "uuid/uuid.hpp"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace uuid {

namespace {

constexpr char kDigits[] = "0123456789abcdef";
constexpr std::string_view kUrnPrefix = "urn:uuid:";

// Gives -1 for any other character, which is how signs, blanks and misplaced hyphens get refused.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Only `text` is folded to lower case, so `prefix` must already be lower case.
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Exactly 32 digits, with hyphens only where `hyphenated` places them.
std::optional<Uuid> parse_digits(std::string_view text, bool hyphenated) {
    Uuid out;
    std::size_t nibble = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // These indices count the hyphens too. A hyphen does not advance `nibble`, so the two
        // counters drift apart: at i = 9, nibble is 8.
        if (hyphenated && (i == 8 || i == 13 || i == 18 || i == 23)) {
            if (text[i] != '-') return std::nullopt;
            continue;
        }
        int v = hex_value(text[i]);
        // The bound keeps the write below inside the 16 bytes, however long the text is.
        if (v < 0 || nibble >= 32) return std::nullopt;
        auto& byte = out.bytes[nibble / 2];
        // The high nibble overwrites the byte and the low one is or-ed in: "1e" gives 0x10, then
        // 0x1e.
        byte = static_cast<std::uint8_t>(nibble % 2 == 0 ? v << 4 : byte | v);
        ++nibble;
    }
    if (nibble != 32) return std::nullopt;
    return out;
}

// Needs at least 16 readable bytes and overwrites six of their bits. With version 3, a byte 6 of
// 0xb2 becomes 0x32; a byte 8 of 0xe9 becomes 0xa9.
Uuid with_version(const unsigned char* digest, std::uint8_t version) {
    Uuid out;
    for (std::size_t i = 0; i < out.bytes.size(); ++i) out.bytes[i] = digest[i];
    out.bytes[6] = static_cast<std::uint8_t>((out.bytes[6] & 0x0F) | (version << 4));
    out.bytes[8] = static_cast<std::uint8_t>((out.bytes[8] & 0x3F) | 0x80);
    return out;
}

std::string crypto_error(std::string_view what) {
    char reason[256] = "unknown error";
    // Takes the oldest error off this thread's OpenSSL queue; if the queue is empty, the default
    // text stays.
    if (unsigned long code = ERR_get_error(); code != 0)
        ERR_error_string_n(code, reason, sizeof reason);
    return std::string(what) + ": " + reason;
}

std::expected<Uuid, std::string> md5_based(std::string_view prefix, std::string_view name) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), prefix.data(), prefix.size()) != 1 ||
        EVP_DigestUpdate(ctx.get(), name.data(), name.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1 || length != 16)
        return std::unexpected(crypto_error("cannot compute a name-based UUID"));
    return with_version(digest, 3);
}

}  // namespace

bool Uuid::is_nil() const {
    for (auto b : bytes)
        if (b != 0) return false;
    return true;
}

int Uuid::version() const { return bytes[6] >> 4; }

std::string Uuid::simple() const {
    std::string out;
    out.reserve(32);
    for (auto b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 0xF];
    }
    return out;
}

std::string Uuid::to_string() const {
    std::string digits = simple();
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Here the index counts digits alone, hence 12, 16 and 20 where the parser has 13, 18 and
        // 23.
        if (i == 8 || i == 12 || i == 16 || i == 20) out += '-';
        out += digits[i];
    }
    return out;
}

std::optional<Uuid> parse(std::string_view text) {
    // Each form has its own length: 32 bare digits, 36 with hyphens, 38 with two braces more, 45
    // with the nine-character prefix.
    switch (text.size()) {
        case 32:
            return parse_digits(text, false);
        case 36:
            return parse_digits(text, true);
        case 38:
            if (text.front() != '{' || text.back() != '}') return std::nullopt;
            return parse_digits(text.substr(1, 36), true);
        case 45:
            if (!starts_with_ignoring_case(text, kUrnPrefix)) return std::nullopt;
            return parse_digits(text.substr(kUrnPrefix.size()), true);
        default:
            return std::nullopt;
    }
}

std::expected<Uuid, std::string> v3(const Uuid& name_space, std::string_view name) {
    return md5_based(std::string_view(reinterpret_cast<const char*>(name_space.bytes.data()),
                                      name_space.bytes.size()),
                     name);
}

std::expected<Uuid, std::string> v3(std::string_view name) { return md5_based({}, name); }

std::expected<Uuid, std::string> v4() {
    unsigned char random[16];
    if (RAND_bytes(random, sizeof random) != 1)
        return std::unexpected(crypto_error("cannot generate a random UUID"));
    return with_version(random, 4);
}

}  // namespace uuid
