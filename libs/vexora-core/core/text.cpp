#include "vexora-core/core/text.hpp"

#include <algorithm>

#include "platform/unicode_space.hpp"

namespace vexora {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

}  // namespace

std::string_view trim_unicode(std::string_view s) { return platform::trim_unicode_space(s); }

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
        if (c >= 0xC2 && c <= 0xDF)
            len = 2;
        else if (c == 0xE0)
            len = 3, lo = 0xA0;
        else if (c == 0xED)
            len = 3, hi = 0x9F;
        else if (c >= 0xE1 && c <= 0xEF)
            len = 3;
        else if (c == 0xF0)
            len = 4, lo = 0x90;
        else if (c == 0xF4)
            len = 4, hi = 0x8F;
        else if (c >= 0xF1 && c <= 0xF3)
            len = 4;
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
        if (k == len)
            out.append(s.substr(i, len));
        else
            out += kReplacement;  // the bytes up to the first that cannot continue
        i += k;
    }
    return out;
}

std::string replace_char_pair(std::string_view text, char first, char second, char with) {
    std::string out(text);
    std::replace_if(
        out.begin(), out.end(), [&](char c) { return c == first || c == second; }, with);
    return out;
}

}  // namespace vexora
