#include "vexora-core/core/text.hpp"

#include <algorithm>

#include "platform/unicode_space.hpp"

namespace vexora {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// What a lead byte begins: the sequence's length (0 for a byte that begins none) and the range
// of its second byte, which rules out overlong forms, surrogates and code points above U+10FFFF.
struct Lead {
    std::size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;
};

Lead lead_of(unsigned char c) {
    if (c >= 0xC2 && c <= 0xDF) return {2};
    if (c == 0xE0) return {3, 0xA0};
    if (c == 0xED) return {3, 0x80, 0x9F};
    if (c >= 0xE1 && c <= 0xEF) return {3};
    if (c == 0xF0) return {4, 0x90};
    if (c == 0xF4) return {4, 0x80, 0x8F};
    if (c >= 0xF1 && c <= 0xF3) return {4};
    return {};
}

bool continues(const Lead& lead, std::size_t k, unsigned char d) {
    return k == 1 ? d >= lead.lo && d <= lead.hi : d >= 0x80 && d <= 0xBF;
}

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
        const Lead lead = lead_of(c);
        if (lead.len == 0) {
            out += kReplacement;
            ++i;
            continue;
        }
        const std::size_t len = lead.len;
        std::size_t k = 1;
        for (; k < len && i + k < n; ++k)
            if (!continues(lead, k, byte(i + k))) break;
        if (k == len)
            out.append(s.substr(i, len));
        else
            out += kReplacement;  // the bytes up to the first that cannot continue
        i += k;
    }
    return out;
}

std::size_t utf8_whole_length(std::string_view s) {
    // A character takes at most four bytes, so only the last three can be one begun.
    const std::size_t n = s.size();
    for (std::size_t back = 1; back <= 3 && back <= n; ++back) {
        const auto c = static_cast<unsigned char>(s[n - back]);
        if (c >= 0x80 && c <= 0xBF) continue;  // a continuation byte: its lead is further back
        const Lead lead = lead_of(c);
        if (lead.len <= back) return n;  // ASCII, a byte that begins nothing, or a whole one
        for (std::size_t k = 1; k < back; ++k)
            if (!continues(lead, k, static_cast<unsigned char>(s[n - back + k]))) return n;
        return n - back;
    }
    return n;
}

std::string replace_char_pair(std::string_view text, char first, char second, char with) {
    std::string out(text);
    std::replace_if(
        out.begin(), out.end(), [&](char c) { return c == first || c == second; }, with);
    return out;
}

}  // namespace vexora
