#include "frontend/embed/generator/inline_scripts.hpp"

#include <algorithm>
#include <cctype>
#include <regex>

namespace frontend::embed_generator {

namespace {

std::size_t find_folded(std::string_view text, std::string_view lower_needle, std::size_t from) {
    const auto it = std::search(
        text.begin() + static_cast<std::ptrdiff_t>(std::min(from, text.size())), text.end(),
        lower_needle.begin(), lower_needle.end(),
        [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    return it == text.end() ? std::string_view::npos : static_cast<std::size_t>(it - text.begin());
}

bool ends_tag_name(char c) {
    return c == '>' || c == '/' || std::isspace(static_cast<unsigned char>(c));
}

}  // namespace

std::vector<std::string> inline_scripts(std::string_view html) {
    static const std::regex src_attribute(R"re([\s/]src\s*(=|[\s/>]))re", std::regex::icase);
    std::vector<std::string> scripts;
    std::size_t at = 0;
    while ((at = find_folded(html, "<script", at)) != std::string_view::npos) {
        const std::size_t name_end = at + 7;
        if (name_end >= html.size() || !ends_tag_name(html[name_end])) {
            at = name_end;
            continue;
        }
        const std::size_t tag_end = html.find('>', name_end);
        if (tag_end == std::string_view::npos) break;
        const std::string tag(html.substr(at, tag_end + 1 - at));
        const std::size_t close = find_folded(html, "</script", tag_end + 1);
        const std::size_t body_end = close == std::string_view::npos ? html.size() : close;
        if (!std::regex_search(tag, src_attribute))
            scripts.emplace_back(html.substr(tag_end + 1, body_end - tag_end - 1));
        at = body_end;
    }
    return scripts;
}

}  // namespace frontend::embed_generator
