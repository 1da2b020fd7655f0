#pragma once
// Walking below a node in document order, without recursion: pages nest as deep as they like.

#include <optional>

#include "html/node.hpp"

namespace html {

// The node after `current` in document order among the descendants of `scope`; none past the
// last one. Start with scope.first_child().
std::optional<Node> next_in_order(Node current, Node scope);

// Calls `visit` for every descendant of `scope` in document order, `scope` itself left out.
template <class Visit>
void for_each_descendant(Node scope, Visit&& visit) {
    for (std::optional<Node> node = scope.first_child(); node; node = next_in_order(*node, scope)) {
        visit(*node);
    }
}

}  // namespace html
