/*
 * Reduces a suggested file name, or a fallback, to one plain component carrying the wanted
 * extension. The suggested name wins only if its last component already ends in that extension;
 * the chosen stem is then cleaned and joined to the suffix.
 */
#include "vexora-core/schematic/schematic_names.hpp"

#include <optional>

namespace vexora {
namespace {

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The final named component of a path written with either separator: "." components and a
// trailing separator are passed over; none for an empty path, a bare root or a final "..".
std::optional<std::string_view> last_component(std::string_view path) {
    // A drive prefix need not be followed by a separator: "C:house.nbt" leaves "house.nbt".
    if (path.size() >= 2 && is_ascii_letter(path[0]) && path[1] == ':') path.remove_prefix(2);
    std::optional<std::string_view> last;
    std::size_t start = 0;
    // The bound includes path.size() so that text after the last separator is handled like any
    // other part. For "a/" the second round starts at 2, yields an empty part and leaves "a" as
    // the last one.
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        // ".." is kept as a part, so "a/.." ends in none while "../b" yields "b".
        if (!part.empty() && part != ".") last = part;
        start = end + 1;
    }
    if (!last || *last == "..") return std::nullopt;
    return last;
}

bool ends_with_extension(std::string_view name, std::string_view extension) {
    // The extra one is the dot. ".nbt" passes with an empty stem.
    if (name.size() < extension.size() + 1) return false;
    const std::string_view tail = name.substr(name.size() - extension.size() - 1);
    if (tail[0] != '.') return false;
    for (std::size_t i = 0; i < extension.size(); ++i) {
        // Only the name's side is lowered, so an upper-case letter in the extension argument would
        // match nothing.
        if (ascii_lower(tail[i + 1]) != extension[i]) return false;
    }
    return true;
}

// What the checked join refuses inside a component becomes '_'.
std::string plain(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == ':' || c == '\0') c = '_';
    }
    return out;
}

}  // namespace

std::string ensure_schematic_extension(std::string_view file_name, std::string_view fallback_stem,
                                       std::string_view extension) {
    std::string stem;
    std::string suffix = "." + std::string(extension);
    // The suffix is cut from the name itself and keeps its case: "x\House.NBT" with "nbt" gives
    // "House.NBT". A name of just ".nbt" gives "schematic.nbt".
    if (auto name = last_component(file_name); name && ends_with_extension(*name, extension)) {
        stem = plain(name->substr(0, name->size() - suffix.size()));
        suffix = plain(name->substr(name->size() - suffix.size()));
    } else if (auto fallback = last_component(fallback_stem)) {
        stem = plain(*fallback);
    }
    if (stem.empty()) stem = "schematic";
    return stem + suffix;
}

}  // namespace vexora
