#pragma once
// Small helpers for loose UTF-8 text from users, settings and files. Well-formedness and lossy
// decoding are the UTF-8 module's (utf8/utf8_text.hpp).

#include <string>
#include <string_view>

namespace vexora {

// The text without Unicode white space (the White_Space property) at either end.
std::string_view trim_unicode(std::string_view text);
// True when the text holds nothing but Unicode white space.
bool is_blank(std::string_view text);
// The text with every `first` and every `second` replaced by `with`.
std::string replace_char_pair(std::string_view text, char first, char second, char with);

}  // namespace vexora
