#pragma once
// The text of an element as the scrapers read it.

#include <string>
#include <string_view>

#include "html/node.hpp"

namespace html {

// Every text node below `node` in document order (script and style contents included), joined
// with single spaces; each run of white space then becomes one space and both ends are trimmed.
// For a text node, its own text treated the same way.
std::string element_text(Node node);

// Runs of white space to single spaces, none at the ends. White space is the Unicode White_Space
// set, so a no-break space separates words like any other.
std::string collapse_white_space(std::string_view text);

}  // namespace html
