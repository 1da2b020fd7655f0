#include "platform/unicode_case.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cstdint>

namespace platform {

namespace {

std::string mapped(std::string_view utf8, bool upper) {
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(
        icu::StringPiece(utf8.data(), static_cast<std::int32_t>(utf8.size())));
    // The root locale: no language's special rules, the same result on every machine.
    if (upper)
        text.toUpper(icu::Locale::getRoot());
    else
        text.toLower(icu::Locale::getRoot());
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace

std::string unicode_full_lower(std::string_view text) { return mapped(text, false); }
std::string unicode_full_upper(std::string_view text) { return mapped(text, true); }

}  // namespace platform
