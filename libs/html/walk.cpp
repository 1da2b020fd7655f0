/*
 * Steps through a subtree by child, sibling and parent links alone, so depth costs no stack.
 */
#include "html/walk.hpp"

namespace html {

std::optional<Node> next_in_order(Node current, Node scope) {
    if (auto child = current.first_child()) return child;
    // Stops at `scope` before trying its siblings, which lie outside the subtree.
    for (Node node = current; node != scope;) {
        if (auto sibling = node.next_sibling()) return sibling;
        auto parent = node.parent();
        if (!parent) break;
        node = *parent;
    }
    return std::nullopt;
}

}  // namespace html
