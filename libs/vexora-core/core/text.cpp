#include "vexora-core/core/text.hpp"

#include <algorithm>

namespace vexora {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the white-space character at i, or 0.
std::size_t space_length(std::string_view s, std::size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
    auto at = [&](std::size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0; };
    if (c == 0xC2 && (at(1) == 0x85 || at(1) == 0xA0)) return 2;
    if (c == 0xE1 && at(1) == 0x9A && at(2) == 0x80) return 3;  // U+1680
    if (c == 0xE2 && at(1) == 0x80) {  // U+2000-200A, U+2028, U+2029, U+202F
        unsigned char d = at(2);
        if ((d >= 0x80 && d <= 0x8A) || d == 0xA8 || d == 0xA9 || d == 0xAF) return 3;
    }
    if (c == 0xE2 && at(1) == 0x81 && at(2) == 0x9F) return 3;  // U+205F
    if (c == 0xE3 && at(1) == 0x80 && at(2) == 0x80) return 3;  // U+3000
    return 0;
}

}  // namespace

std::string_view trim_unicode(std::string_view s) {
    std::size_t start = 0;
    while (start < s.size()) {
        std::size_t n = space_length(s, start);
        if (n == 0) break;
        start += n;
    }
    s.remove_prefix(start);
    // Scan forward, remembering where the last non-space ended.
    std::size_t end = 0;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = space_length(s, i);
        if (n == 0) {
            unsigned char c = static_cast<unsigned char>(s[i]);
            std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            i = std::min(s.size(), i + len);
            end = i;
        } else {
            i += n;
        }
    }
    return s.substr(0, end);
}

bool is_blank(std::string_view text) { return trim_unicode(text).empty(); }

std::string utf8_lossy(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    const std::size_t n = s.size();
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    for (std::size_t i = 0; i < n;) {
        unsigned char c = byte(i);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // The sequence length and the range of its second byte, which rules out overlong
        // forms, surrogates and code points above U+10FFFF.
        std::size_t len = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) len = 2;
        else if (c == 0xE0) len = 3, lo = 0xA0;
        else if (c == 0xED) len = 3, hi = 0x9F;
        else if (c >= 0xE1 && c <= 0xEF) len = 3;
        else if (c == 0xF0) len = 4, lo = 0x90;
        else if (c == 0xF4) len = 4, hi = 0x8F;
        else if (c >= 0xF1 && c <= 0xF3) len = 4;
        if (len == 0) {
            out += kReplacement;
            ++i;
            continue;
        }
        std::size_t k = 1;
        for (; k < len && i + k < n; ++k) {
            unsigned char d = byte(i + k);
            if (k == 1 ? (d < lo || d > hi) : (d < 0x80 || d > 0xBF)) break;
        }
        if (k == len) out.append(s.substr(i, len));
        else out += kReplacement;  // the bytes up to the first that cannot continue
        i += k;
    }
    return out;
}

}  // namespace vexora
