#include "html/serialize.hpp"

#include <gumbo.h>

#include <string_view>

namespace html {

namespace {

bool is_void(const GumboNode* node) {
    if (node->v.element.tag_namespace != GUMBO_NAMESPACE_HTML) return false;
    switch (node->v.element.tag) {
        case GUMBO_TAG_AREA:
        case GUMBO_TAG_BASE:
        case GUMBO_TAG_BASEFONT:
        case GUMBO_TAG_BGSOUND:
        case GUMBO_TAG_BR:
        case GUMBO_TAG_COL:
        case GUMBO_TAG_EMBED:
        case GUMBO_TAG_FRAME:
        case GUMBO_TAG_HR:
        case GUMBO_TAG_IMG:
        case GUMBO_TAG_INPUT:
        case GUMBO_TAG_KEYGEN:
        case GUMBO_TAG_LINK:
        case GUMBO_TAG_META:
        case GUMBO_TAG_PARAM:
        case GUMBO_TAG_SOURCE:
        case GUMBO_TAG_TRACK:
        case GUMBO_TAG_WBR:
            return true;
        default:
            return false;
    }
}

// Text whose parent is one of these is written as it stands. The parser reads noscript as markup
// (scripting off), so noscript is not among them.
bool is_raw_text_parent(const GumboNode* parent) {
    if (parent == nullptr || parent->type != GUMBO_NODE_ELEMENT ||
        parent->v.element.tag_namespace != GUMBO_NAMESPACE_HTML) {
        return false;
    }
    switch (parent->v.element.tag) {
        case GUMBO_TAG_STYLE:
        case GUMBO_TAG_SCRIPT:
        case GUMBO_TAG_XMP:
        case GUMBO_TAG_IFRAME:
        case GUMBO_TAG_NOEMBED:
        case GUMBO_TAG_NOFRAMES:
        case GUMBO_TAG_PLAINTEXT:
            return true;
        default:
            return false;
    }
}

std::string element_name(const GumboNode* node) {
    const GumboElement& element = node->v.element;
    if (element.tag_namespace == GUMBO_NAMESPACE_SVG && element.original_tag.length > 0) {
        GumboStringPiece name = element.original_tag;
        gumbo_tag_from_original_text(&name);
        if (const char* adjusted = gumbo_normalize_svg_tagname(&name)) return adjusted;
    }
    return Node(node).tag_name();
}

void append_escaped(std::string& out, std::string_view text, bool attribute) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '&') {
            out += "&amp;";
        } else if (c == '\xC2' && i + 1 < text.size() && text[i + 1] == '\xA0') {
            out += "&nbsp;";
            ++i;
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '"' && attribute) {
            out += "&quot;";
        } else {
            out += c;
        }
    }
}

void append_attribute_name(std::string& out, const GumboAttribute& attribute) {
    std::string_view name = attribute.name;
    switch (attribute.attr_namespace) {
        case GUMBO_ATTR_NAMESPACE_XLINK:
            out += "xlink:";
            break;
        case GUMBO_ATTR_NAMESPACE_XML:
            out += "xml:";
            break;
        case GUMBO_ATTR_NAMESPACE_XMLNS:
            if (name != "xmlns") out += "xmlns:";
            break;
        default:
            break;
    }
    out += name;
}

void append_start_tag(std::string& out, const GumboNode* node) {
    out += '<';
    out += element_name(node);
    const GumboVector& attributes = node->v.element.attributes;
    for (unsigned i = 0; i < attributes.length; ++i) {
        const auto& attribute = *static_cast<const GumboAttribute*>(attributes.data[i]);
        out += ' ';
        append_attribute_name(out, attribute);
        out += "=\"";
        append_escaped(out, attribute.value, true);
        out += '"';
    }
    out += '>';
}

void append_end_tag(std::string& out, const GumboNode* node) {
    out += "</";
    out += element_name(node);
    out += '>';
}

bool is_element_node(const GumboNode* node) {
    return node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE;
}

// Writes one node without its children; an element's end tag comes when the walk leaves it.
void append_node(std::string& out, const GumboNode* node) {
    switch (node->type) {
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE:
            append_start_tag(out, node);
            break;
        case GUMBO_NODE_COMMENT:
            out += "<!--";
            out += node->v.text.text;
            out += "-->";
            break;
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_CDATA:
        case GUMBO_NODE_WHITESPACE:
            if (is_raw_text_parent(node->parent)) {
                out += node->v.text.text;
            } else {
                append_escaped(out, node->v.text.text, false);
            }
            break;
        case GUMBO_NODE_DOCUMENT:
            break;
    }
}

}  // namespace

std::string inner_html(Node scope) {
    std::string out;
    if (scope.is_element() && is_void(scope.raw())) return out;
    std::optional<Node> node = scope.first_child();
    while (node) {
        const GumboNode* raw = node->raw();
        append_node(out, raw);
        // Down into an element's children, unless it is void; its end tag follows them.
        if (is_element_node(raw) && !is_void(raw)) {
            if (auto child = node->first_child()) {
                node = child;
                continue;
            }
            append_end_tag(out, raw);
        }
        // Then on to the next sibling, closing each element the walk climbs out of.
        std::optional<Node> next;
        for (Node current = *node; current != scope;) {
            if ((next = current.next_sibling())) break;
            auto parent = current.parent();
            if (!parent || *parent == scope) break;
            current = *parent;
            append_end_tag(out, current.raw());
        }
        node = next;
    }
    return out;
}

}  // namespace html
