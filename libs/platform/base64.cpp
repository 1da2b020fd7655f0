/*
 * Encoding and strict decoding of base64 on top of OpenSSL's EVP block functions. Decoding runs
 * its own checks first, in an order that gives the most telling reason, then decodes and encodes
 * the result again to compare it with the input. The optional-returning form is the same path with
 * the reason dropped.
 */
#include "platform/base64.hpp"

#include <openssl/evp.h>

#include <cstdio>
#include <utility>

namespace platform {

namespace {

// Padding is left out on purpose: the caller admits '=' separately and checks its place later.
bool in_alphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

// A space (0x20) falls outside the quoted range and is shown as 0x20, so that it stays visible in
// the message.
std::string describe_character(char c, std::size_t offset) {
    const auto byte = static_cast<unsigned char>(c);
    char shown[8];
    if (byte >= 0x21 && byte <= 0x7e) {
        std::snprintf(shown, sizeof shown, "'%c'", c);
    } else {
        std::snprintf(shown, sizeof shown, "0x%02x", byte);
    }
    return "invalid character " + std::string(shown) + " at offset " + std::to_string(offset);
}

}  // namespace

std::string encode_base64(std::string_view bytes) {
    // Five bytes make (5 + 2) / 3 = 2 groups, so 8 characters and the NUL, which the resize below
    // cuts off.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');  // EVP_EncodeBlock adds a NUL
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                       reinterpret_cast<const unsigned char*>(bytes.data()),
                                       static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// EVP_DecodeBlock skips surrounding white space, decodes the padding as zero bytes and ignores
// the unused low bits of the last group: the scan names what it would let through, and only
// text that encodes back to itself is accepted.
std::expected<std::string, std::string> read_base64(std::string_view text) {
    if (text.empty()) {
        return std::unexpected(std::string("the text is empty"));
    }
    // Scanned before the length check, so "QUJD" with a final newline reports 0x0a at offset 4,
    // not a length of 5.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!in_alphabet(text[i]) && text[i] != '=') {
            return std::unexpected(describe_character(text[i], i));
        }
    }
    if (text.size() % 4 != 0) {
        return std::unexpected("length " + std::to_string(text.size()) + " is not a multiple of 4");
    }
    const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
    // Without any '=', find gives npos, which is never below the size. "Q===" counts as padding 2
    // and fails here, its first '=' being at 1, before 2.
    if (const std::size_t at = text.find('='); at < text.size() - padding) {
        return std::unexpected("padding before the end at offset " + std::to_string(at));
    }
    std::string bytes(text.size() / 4 * 3, '\0');
    const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                       reinterpret_cast<const unsigned char*>(text.data()),
                                       static_cast<int>(text.size()));
    // The decoded length still counts the padding: "QQ==" gives 3, less 2, leaving the one byte
    // "A".
    if (length < 0 || static_cast<std::size_t>(length) < padding) {
        return std::unexpected(std::string("the text does not decode"));
    }
    bytes.resize(static_cast<std::size_t>(length) - padding);
    // "QR==" decodes to "A" as well, but "A" encodes to "QQ==", so it is refused.
    if (encode_base64(bytes) != text) {
        return std::unexpected(std::string("the last group has unused bits set"));
    }
    return bytes;
}

std::optional<std::string> decode_base64(std::string_view text) {
    auto bytes = read_base64(text);
    if (!bytes) {
        return std::nullopt;
    }
    return std::move(*bytes);
}

}  // namespace platform
