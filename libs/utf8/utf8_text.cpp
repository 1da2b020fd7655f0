#include "utf8/utf8_text.hpp"

#include <cstdint>

namespace utf8 {

namespace {

// The one table of lead bytes: what a lead byte begins, the sequence's length (0 for a byte that
// begins none) and the range of its second byte, which rules out overlong forms, surrogates and
// code points above U+10FFFF. Branches rather than an array: the loops below then go on to the
// next sequence without waiting for a load.
struct Lead {
    std::uint8_t length = 0;
    std::uint8_t lo = 0x80;
    std::uint8_t hi = 0xBF;
};

constexpr Lead lead_of(unsigned c) {
    if (c < 0x80) return {1};
    if (c >= 0xC2 && c <= 0xDF) return {2};
    if (c == 0xE0) return {3, 0xA0};
    if (c == 0xED) return {3, 0x80, 0x9F};
    if (c >= 0xE1 && c <= 0xEF) return {3};
    if (c == 0xF0) return {4, 0x90};
    if (c == 0xF4) return {4, 0x80, 0x8F};
    if (c >= 0xF1 && c <= 0xF3) return {4};
    return {};
}

// How many bytes of the sequence that `lead` begins stand at `p`, among the `left` there: the
// lead and the continuation bytes that fit, up to the first that does not.
inline std::size_t fitting(const unsigned char* p, std::size_t left, Lead lead) {
    const std::size_t n = lead.length < left ? lead.length : left;
    if (n < 2 || p[1] < lead.lo || p[1] > lead.hi) return 1;
    std::size_t k = 2;
    while (k < n && (p[k] & 0xC0) == 0x80) ++k;
    return k;
}

}  // namespace

Sequence sequence_at(std::string_view bytes, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
    if (*p < 0x80) return {1, true, false, *p};
    const Lead lead = lead_of(*p);
    if (lead.length == 0) return {1, false, false, kReplacementCharacter};
    const std::size_t k = fitting(p, bytes.size() - at, lead);
    if (k < lead.length) return {k, false, at + k == bytes.size(), kReplacementCharacter};
    char32_t code_point = *p & (0x7F >> lead.length);
    for (std::size_t i = 1; i < k; ++i) code_point = (code_point << 6) | (p[i] & 0x3F);
    return {k, true, false, code_point};
}

bool is_well_formed(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p != end) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        // fitting() for a sequence that must be whole.
        const Lead lead = lead_of(*p);
        if (lead.length == 0 || static_cast<std::size_t>(end - p) < lead.length) return false;
        if (p[1] < lead.lo || p[1] > lead.hi) return false;
        for (std::size_t k = 2; k < lead.length; ++k)
            if ((p[k] & 0xC0) != 0x80) return false;
        p += lead.length;
    }
    return true;
}

std::string lossy(std::string_view bytes) {
    if (is_well_formed(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() + 8);
    for (std::size_t i = 0; i < bytes.size();) {
        const Sequence s = sequence_at(bytes, i);
        if (s.well_formed)
            out.append(bytes.substr(i, s.length));
        else
            out += kReplacement;
        i += s.length;
    }
    return out;
}

std::size_t whole_length(std::string_view bytes) {
    // A character takes at most four bytes, so only the last three can be one begun.
    const std::size_t n = bytes.size();
    for (std::size_t back = 1; back <= 3 && back <= n; ++back) {
        const auto c = static_cast<unsigned char>(bytes[n - back]);
        if (c >= 0x80 && c <= 0xBF) continue;  // a continuation byte: its lead is further back
        const Sequence s = sequence_at(bytes, n - back);
        return s.cut ? n - back : n;
    }
    return n;
}

void append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace utf8
