/*
 * Lower-cases UTF-8 text one code point at a time: decode reads a sequence and moves the index
 * past it, lower maps the code point by fixed ranges, and the result is encoded again. Code points
 * outside those ranges come out unchanged.
 */
#include "vexora-core/core/unicode_lower.hpp"

#include <cstdint>

#include "json/text_reader.hpp"

namespace vexora {

namespace {

// Decodes one UTF-8 sequence at i; a malformed byte is taken as itself.
std::uint32_t decode(std::string_view s, std::size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // Gives the low six bits of the k-th following byte, or 0 past the end of the text.
    auto cont = [&](std::size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) & 0x3Fu : 0u; };
    if (c >= 0xF0 && i + 3 < s.size()) {
        std::uint32_t cp = ((c & 0x07u) << 18) | (cont(1) << 12) | (cont(2) << 6) | cont(3);
        i += 4;
        return cp;
    }
    if (c >= 0xE0 && i + 2 < s.size()) {
        std::uint32_t cp = ((c & 0x0Fu) << 12) | (cont(1) << 6) | cont(2);
        i += 3;
        return cp;
    }
    if (c >= 0xC0 && i + 1 < s.size()) {
        // É is C3 89: (0x03 << 6) | 0x09 gives 0xC9, which lower turns into 0xE9, é.
        std::uint32_t cp = ((c & 0x1Fu) << 6) | cont(1);
        i += 2;
        return cp;
    }
    ++i;
    return c;
}


std::uint32_t lower(std::uint32_t cp) {
    if (cp >= 'A' && cp <= 'Z') return cp + 0x20;
    // 0xD7 is the multiplication sign, which sits among the capitals but has no lower case.
    if ((cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)) return cp + 0x20;          // Latin-1
    // Capitals and small letters alternate here. The capital is the even one up to 0x137, the odd
    // one from 0x139 to 0x148, and the even one again from 0x14A, hence the separate ranges.
    if (cp >= 0x100 && cp <= 0x137 && cp % 2 == 0) return cp + 1;            // Latin Extended-A
    if (cp >= 0x139 && cp <= 0x148 && cp % 2 == 1) return cp + 1;
    if (cp >= 0x14A && cp <= 0x177 && cp % 2 == 0) return cp + 1;
    // The small form of Ÿ lies back in Latin-1, so no offset rule fits.
    if (cp == 0x178) return 0xFF;
    if (cp >= 0x179 && cp <= 0x17E && cp % 2 == 1) return cp + 1;
    // 0x3A2 is unassigned, a gap among the capitals.
    if (cp >= 0x391 && cp <= 0x3AB && cp != 0x3A2) return cp + 0x20;        // Greek
    if (cp >= 0x410 && cp <= 0x42F) return cp + 0x20;                        // Cyrillic
    if (cp >= 0x400 && cp <= 0x40F) return cp + 0x50;
    if (cp == 0x212A) return 'k';                                           // Kelvin sign
    return cp;
}

}  // namespace

std::string unicode_lower(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t cp = decode(text, i);
        // Must come before lower, which returns a single code point and whose even-number rule
        // would make this 0x131, the dotless i.
        if (cp == 0x130) {  // capital I with dot above: i and a combining dot
            out += 'i';
            json::append_utf8(out, 0x307);
            continue;
        }
        json::append_utf8(out, lower(cp));
    }
    return out;
}

}  // namespace vexora
