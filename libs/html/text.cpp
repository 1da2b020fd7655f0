#include "html/text.hpp"

#include "html/walk.hpp"

namespace html {

namespace {

// Length of the white-space character at the start of `text`, or 0 when it starts with another.
std::size_t white_space_at(std::string_view text) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char first = byte(0);
    if (first == ' ' || (first >= 0x09 && first <= 0x0D)) return 1;
    if (first == 0xC2 && text.size() >= 2 && (byte(1) == 0x85 || byte(1) == 0xA0)) return 2;
    if (text.size() < 3) return 0;
    unsigned code = (first & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 | (byte(2) & 0x3Fu);
    if ((first & 0xF0) != 0xE0 || (byte(1) & 0xC0) != 0x80 || (byte(2) & 0xC0) != 0x80) return 0;
    bool space = code == 0x1680 || (code >= 0x2000 && code <= 0x200A) || code == 0x2028 ||
                 code == 0x2029 || code == 0x202F || code == 0x205F || code == 0x3000;
    return space ? 3 : 0;
}

// Appends the words of `text` to `out`, each preceded by a space unless `out` is empty.
void append_words(std::string& out, std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (std::size_t space = white_space_at(text.substr(i))) {
            i += space;
            continue;
        }
        std::size_t start = i;
        while (i < text.size() && white_space_at(text.substr(i)) == 0) ++i;
        if (!out.empty()) out += ' ';
        out.append(text.substr(start, i - start));
    }
}

}  // namespace

std::string collapse_white_space(std::string_view text) {
    std::string out;
    append_words(out, text);
    return out;
}

std::string element_text(Node node) {
    std::string out;
    if (node.is_text()) {
        append_words(out, node.text());
        return out;
    }
    for_each_descendant(node, [&](Node descendant) {
        if (descendant.is_text()) append_words(out, descendant.text());
    });
    return out;
}

}  // namespace html
