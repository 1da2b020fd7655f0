/*
 * Makes a title from a file name by cutting the stem at its earliest loader, game version or
 * number part, then spacing and capitalising the words left. Markers are searched in a lower-cased
 * copy, and a table of offsets maps each hit back to the stem.
 */
#include "vexora-core/modpack/display_names.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/unicode_case.hpp"
#include "platform/unicode_space.hpp"
#include "vexora-core/core/text.hpp"

namespace vexora {

namespace {

// Judges by the lead byte alone and clips to the bytes left, so a cut-off sequence never reads
// past the end. `at` must be below text.size().
std::size_t code_point_length(std::string_view text, std::size_t at) {
    const auto c = static_cast<unsigned char>(text[at]);
    std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    return std::min(n, text.size() - at);
}

bool is_separator(char c) { return c == ' ' || c == '+' || c == '-' || c == '_'; }

std::string_view trim_separators(std::string_view text) {
    while (!text.empty() && is_separator(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_separator(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::string capitalize_first(std::string_view word) {
    if (word.empty()) return {};
    const std::size_t first = code_point_length(word, 0);
    return platform::unicode_full_upper(word.substr(0, first)) + std::string(word.substr(first));
}

std::string display_name_from_file(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::string_view stem = file;
    if (stem.ends_with(".jar") || stem.ends_with(".zip")) stem.remove_suffix(4);

    // Lower-cased code point by code point, so that each lowered offset maps back to the stem.
    std::string lowered;
    // Lower-casing can change the length: "İ" has two bytes but lowers to three, which all map to
    // its start.
    std::vector<std::size_t> origin;  // stem offset of each lowered byte
    for (std::size_t at = 0; at < stem.size();) {
        const std::size_t n = code_point_length(stem, at);
        const std::string lower = platform::unicode_full_lower(stem.substr(at, n));
        lowered += lower;
        origin.insert(origin.end(), lower.size(), at);
        at += n;
    }
    std::size_t cut = stem.size();
    static constexpr std::array<std::string_view, 8> kMarkers{
        "fabric", "forge", "neoforge", "quilt", "-mc", "+mc", "_mc", "mc1."};
    for (const auto marker : kMarkers) {
        const std::size_t found = lowered.find(marker);
        if (found != std::string::npos) cut = std::min(cut, origin[found]);
    }
    // In "sodium-extra-0.5" the separator at 12 precedes a digit, so "sodium-extra" is kept. The
    // bound also holds for an empty stem.
    for (std::size_t i = 0; i + 1 < stem.size(); ++i) {
        if (is_separator(stem[i]) && stem[i + 1] >= '0' && stem[i + 1] <= '9') {
            cut = std::min(cut, i);
            break;
        }
    }
    std::string_view kept = trim_separators(stem.substr(0, cut));
    // When the cut leaves nothing, the whole file name is used: "Fabric-API-0.92.jar" is cut at 0
    // and becomes "Fabric API 0.92.jar".
    const std::string spaced = replace_char_pair(kept.empty() ? file : kept, '_', '-', ' ');

    std::string out;
    const std::string_view text = spaced;
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t space = platform::unicode_space_length(text, at); space > 0) {
            at += space;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && platform::unicode_space_length(text, end) == 0)
            end += code_point_length(text, end);
        if (!out.empty()) out += ' ';
        out += capitalize_first(text.substr(at, end - at));
        at = end;
    }
    // A name of separators only, such as "___", yields no words and is returned unchanged.
    return out.empty() ? std::string(file) : out;
}

}  // namespace vexora
