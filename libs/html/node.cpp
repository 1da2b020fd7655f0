#include "html/node.hpp"

#include <gumbo.h>

#include "html/ascii.hpp"

namespace html {

namespace {

const GumboVector* child_vector(const GumboNode* node) {
    switch (node->type) {
        case GUMBO_NODE_DOCUMENT:
            return &node->v.document.children;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE:
            return &node->v.element.children;
        default:
            return nullptr;
    }
}

bool is_element_node(const GumboNode* node) {
    return node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE;
}

// The name as written in the source, for elements the parser has no tag for.
std::string_view original_name(const GumboElement& element) {
    GumboStringPiece name = element.original_tag;
    if (name.length == 0) return {};
    gumbo_tag_from_original_text(&name);
    return {name.data, name.length};
}

}  // namespace

NodeKind Node::kind() const {
    switch (node_->type) {
        case GUMBO_NODE_DOCUMENT:
            return NodeKind::document;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE:
            return NodeKind::element;
        case GUMBO_NODE_COMMENT:
            return NodeKind::comment;
        default:
            return NodeKind::text;
    }
}

std::string Node::tag_name() const {
    if (!is_element_node(node_)) return {};
    const GumboElement& element = node_->v.element;
    if (element.tag != GUMBO_TAG_UNKNOWN) return gumbo_normalized_tagname(element.tag);
    return ascii_lower(original_name(element));
}

bool Node::has_tag_name(std::string_view lower_name) const {
    if (!is_element_node(node_)) return false;
    const GumboElement& element = node_->v.element;
    if (element.tag != GUMBO_TAG_UNKNOWN)
        return lower_name == gumbo_normalized_tagname(element.tag);
    return ascii_iequals(original_name(element), lower_name);
}

std::optional<std::string_view> Node::attribute(std::string_view name) const {
    if (!is_element_node(node_)) return std::nullopt;
    const GumboVector& attributes = node_->v.element.attributes;
    for (unsigned i = 0; i < attributes.length; ++i) {
        const auto* attribute = static_cast<const GumboAttribute*>(attributes.data[i]);
        if (ascii_iequals(attribute->name, name)) return std::string_view(attribute->value);
    }
    return std::nullopt;
}

std::string_view Node::text() const {
    switch (node_->type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_CDATA:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_COMMENT:
            return node_->v.text.text;
        default:
            return {};
    }
}

std::optional<Node> Node::parent() const {
    if (node_->parent == nullptr) return std::nullopt;
    return Node(node_->parent);
}

std::optional<Node> Node::first_child() const {
    const GumboVector* children = child_vector(node_);
    if (children == nullptr || children->length == 0) return std::nullopt;
    return Node(static_cast<const GumboNode*>(children->data[0]));
}

std::optional<Node> Node::next_sibling() const {
    if (node_->parent == nullptr) return std::nullopt;
    const GumboVector* siblings = child_vector(node_->parent);
    unsigned index = static_cast<unsigned>(node_->index_within_parent);
    // The parser keeps the index up to date; look the node up should it ever not.
    if (index >= siblings->length || siblings->data[index] != node_) {
        index = 0;
        while (index < siblings->length && siblings->data[index] != node_) ++index;
        if (index == siblings->length) return std::nullopt;
    }
    if (index + 1 >= siblings->length) return std::nullopt;
    return Node(static_cast<const GumboNode*>(siblings->data[index + 1]));
}

std::vector<Node> Node::children() const {
    std::vector<Node> result;
    const GumboVector* children = child_vector(node_);
    if (children == nullptr) return result;
    result.reserve(children->length);
    for (unsigned i = 0; i < children->length; ++i) {
        result.emplace_back(static_cast<const GumboNode*>(children->data[i]));
    }
    return result;
}

}  // namespace html
