#include "java/utf8_text.hpp"

#include <algorithm>

namespace java {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

unsigned char byte_at(std::string_view s, std::size_t i) {
    return i < s.size() ? static_cast<unsigned char>(s[i]) : 0;
}

// The length in bytes of the white-space character starting at i, or 0.
std::size_t space_length(std::string_view s, std::size_t i) {
    const unsigned char c = byte_at(s, i);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
    const unsigned char c1 = byte_at(s, i + 1);
    const unsigned char c2 = byte_at(s, i + 2);
    if (c == 0xC2 && (c1 == 0x85 || c1 == 0xA0)) return 2;  // U+0085, U+00A0
    if (c == 0xE1 && c1 == 0x9A && c2 == 0x80) return 3;    // U+1680
    if (c == 0xE2 && c1 == 0x80 &&
        ((c2 >= 0x80 && c2 <= 0x8A) || c2 == 0xA8 || c2 == 0xA9 || c2 == 0xAF)) {
        return 3;  // U+2000-200A, 2028, 2029, 202F
    }
    if (c == 0xE2 && c1 == 0x81 && c2 == 0x9F) return 3;  // U+205F
    if (c == 0xE3 && c1 == 0x80 && c2 == 0x80) return 3;  // U+3000
    return 0;
}

// The length of the character starting at i, for stepping over it.
std::size_t char_length(std::string_view s, std::size_t i) {
    const unsigned char c = byte_at(s, i);
    const std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return std::min(len, s.size() - i);
}

}  // namespace

std::string utf8_lossy(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = byte_at(s, i);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // The sequence length and the range of its second byte, which rules out overlong
        // forms, surrogates and code points above U+10FFFF.
        std::size_t len = 0;
        unsigned char lo = 0x80;
        unsigned char hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c == 0xE0) {
            len = 3, lo = 0xA0;
        } else if (c == 0xED) {
            len = 3, hi = 0x9F;
        } else if (c >= 0xE1 && c <= 0xEF) {
            len = 3;
        } else if (c == 0xF0) {
            len = 4, lo = 0x90;
        } else if (c == 0xF4) {
            len = 4, hi = 0x8F;
        } else if (c >= 0xF1 && c <= 0xF3) {
            len = 4;
        }
        if (len == 0) {
            out += kReplacement;
            ++i;
            continue;
        }
        std::size_t k = 1;
        for (; k < len && i + k < s.size(); ++k) {
            const unsigned char d = byte_at(s, i + k);
            if (k == 1 ? (d < lo || d > hi) : (d < 0x80 || d > 0xBF)) break;
        }
        if (k == len) {
            out.append(s.substr(i, len));
        } else {
            out += kReplacement;  // for the bytes up to the first that cannot continue
        }
        i += k;
    }
    return out;
}

std::string_view trim_unicode(std::string_view s) {
    std::size_t start = 0;
    while (start < s.size()) {
        const std::size_t n = space_length(s, start);
        if (n == 0) break;
        start += n;
    }
    s.remove_prefix(start);
    // Scanned forward: a trailing byte sequence can only be read as white space from its start.
    std::size_t end = 0;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = space_length(s, i);
        if (n == 0) {
            i += char_length(s, i);
            end = i;
        } else {
            i += n;
        }
    }
    return s.substr(0, end);
}

}  // namespace java
