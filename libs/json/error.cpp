/*
 * Joins the path, message and position of a read error into one line of text.
 */
#include "json/error.hpp"

#include <fmt/format.h>

namespace json {

std::string render_path(const JsonPath& path) {
    bool any_known = false;
    for (const auto& s : path) any_known = any_known || s.kind != PathSegment::Kind::Unknown;
    // A path of unknown segments alone would print as "?.?" and help nobody, so it counts as no
    // path.
    if (!any_known) return {};
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto& s = path[i];
        // An index attaches to its parent without a dot: key "mods", index 2, key "name" give
        // "mods[2].name".
        if (i > 0 && s.kind != PathSegment::Kind::Index) out += '.';
        switch (s.kind) {
            case PathSegment::Kind::Index:
                out += fmt::format("[{}]", s.index);
                break;
            case PathSegment::Kind::Key:
            case PathSegment::Kind::Variant:
                out += s.name;
                break;
            case PathSegment::Kind::Unknown:
                out += '?';
                break;
        }
    }
    return out;
}

std::string JsonReadError::to_string() const {
    std::string out = render_path(path);
    if (!out.empty()) out += ": ";
    out += message;
    if (line != 0) out += fmt::format(" at line {} column {}", line, column);
    return out;
}

}  // namespace json
