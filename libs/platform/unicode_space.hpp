#pragma once
// Unicode white space (the White_Space property) in UTF-8 text, for readers whose format splits
// or trims at any such character.

#include <cstddef>
#include <string_view>

namespace platform {

// The byte length of the white-space character at `offset`, or 0 when there is none there.
std::size_t unicode_space_length(std::string_view text, std::size_t offset);
// The text without white space at either end.
std::string_view trim_unicode_space(std::string_view text);

}  // namespace platform
