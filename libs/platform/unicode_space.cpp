/*
 * Recognises white space by its UTF-8 bytes without decoding, and trims by stepping over the
 * lengths found.
 */
#include "platform/unicode_space.hpp"

namespace platform {

std::size_t unicode_space_length(std::string_view text, std::size_t offset) {
    // Reads past the end as 0, which matches no pattern, so a cut sequence or an offset at the end
    // gives length 0.
    const auto at = [&](std::size_t k) {
        return offset + k < text.size() ? static_cast<unsigned char>(text[offset + k]) : 0;
    };
    const unsigned char c = at(0);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
    if (c == 0xC2 && (at(1) == 0x85 || at(1) == 0xA0)) return 2;  // U+0085, U+00A0
    if (c == 0xE1 && at(1) == 0x9A && at(2) == 0x80) return 3;    // U+1680
    if (c == 0xE2 && at(1) == 0x80) {  // U+2000-200A, U+2028, U+2029, U+202F
        const unsigned char d = at(2);
        if ((d >= 0x80 && d <= 0x8A) || d == 0xA8 || d == 0xA9 || d == 0xAF) return 3;
    }
    if (c == 0xE2 && at(1) == 0x81 && at(2) == 0x9F) return 3;  // U+205F
    if (c == 0xE3 && at(1) == 0x80 && at(2) == 0x80) return 3;  // U+3000
    return 0;
}

std::string_view trim_unicode_space(std::string_view text) {
    std::size_t begin = 0;
    while (const std::size_t n = unicode_space_length(text, begin)) begin += n;
    std::size_t end = begin;
    // `end` moves only past bytes that are not white space, so inner spaces stay and trailing ones
    // drop: " a b " gives begin 1, end 4. All-space text leaves end at begin.
    for (std::size_t i = begin; i < text.size();) {
        const std::size_t n = unicode_space_length(text, i);
        i += n == 0 ? 1 : n;
        if (n == 0) end = i;
    }
    return text.substr(begin, end - begin);
}

}  // namespace platform
