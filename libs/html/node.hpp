#pragma once
// A light handle on one node of a parsed page. It stays valid while its Document lives.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct GumboInternalNode;

namespace html {

enum class NodeKind { document, element, text, comment };

class Node {
public:
    explicit Node(const GumboInternalNode* node) : node_(node) {}

    NodeKind kind() const;
    bool is_element() const { return kind() == NodeKind::element; }
    // Text, CDATA and white-space-only text alike.
    bool is_text() const { return kind() == NodeKind::text; }

    // An element's local name in lower case (svg's foreignObject too); empty for other nodes.
    std::string tag_name() const;
    // Compares with a lower-case name without building the text.
    bool has_tag_name(std::string_view lower_name) const;

    // The value of an element's attribute, named case-insensitively; none when it has none.
    std::optional<std::string_view> attribute(std::string_view name) const;

    // The content of a text or comment node; empty for elements.
    std::string_view text() const;

    std::optional<Node> parent() const;
    std::optional<Node> first_child() const;
    std::optional<Node> next_sibling() const;
    std::vector<Node> children() const;

    // The parser's node, for this library's own files.
    const GumboInternalNode* raw() const { return node_; }
    friend bool operator==(Node, Node) = default;

private:
    const GumboInternalNode* node_;
};

}  // namespace html
