#pragma once
// Markup of a parsed node, by the web standard's rules for serialising HTML fragments.

#include <string>

#include "html/node.hpp"

namespace html {

// The markup of the node's children, without the node's own tags (an element's innerHTML).
std::string inner_html(Node node);

}  // namespace html
