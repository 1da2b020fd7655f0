#pragma once
// A text as the debug renderings inside messages show it, the one escaper of every such message.

#include <string>
#include <string_view>

namespace json {

// The text between double quotes: '"', '\\', line feed, carriage return and tab as \" \\ \n \r
// \t, NUL as \0, every other control character (U+0001 to U+001F, U+007F to U+009F) as
// \u{<lower-case hex>}, a byte that starts no valid UTF-8 sequence as \x<upper-case hex>, and
// everything else, non-ASCII included, as its UTF-8 bytes.
std::string debug_quoted(std::string_view text);

}  // namespace json
