/*
 * Trimming is left to the platform layer, and blankness is defined through it, so both always
 * agree on what white space is.
 */
#include "vexora-core/core/text.hpp"

#include <algorithm>

#include "platform/unicode_space.hpp"

namespace vexora {

std::string_view trim_unicode(std::string_view s) { return platform::trim_unicode_space(s); }

bool is_blank(std::string_view text) { return trim_unicode(text).empty(); }

std::string replace_char_pair(std::string_view text, char first, char second, char with) {
    std::string out(text);
    // Works on single bytes; ASCII arguments cannot match inside a multi-byte UTF-8 character.
    std::replace_if(
        out.begin(), out.end(), [&](char c) { return c == first || c == second; }, with);
    return out;
}

}  // namespace vexora
