#pragma once
// Small helpers for loose UTF-8 text from users, settings and files.

#include <string>
#include <string_view>

namespace vexora {

// The text without Unicode white space (the White_Space property) at either end.
std::string_view trim_unicode(std::string_view text);
// True when the text holds nothing but Unicode white space.
bool is_blank(std::string_view text);
// The bytes decoded as UTF-8, each maximal invalid subpart (an incomplete sequence at the end
// included) replaced by one U+FFFD, as lossy decoders commonly do.
std::string utf8_lossy(std::string_view bytes);
// The length of the bytes without a last character that is only begun: a start of a valid
// sequence that more bytes would complete (a file that is still being written). Bytes that no
// addition can make valid are counted.
std::size_t utf8_whole_length(std::string_view bytes);
// The text with every `first` and every `second` replaced by `with`.
std::string replace_char_pair(std::string_view text, char first, char second, char with);

}  // namespace vexora
