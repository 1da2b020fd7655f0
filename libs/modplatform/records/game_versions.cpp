/*
 * Parses dotted versions into number lists and sorts version texts by them, so that 1.20 ranks
 * above 1.9, which plain text order would reverse.
 */
#include "modplatform/records/game_versions.hpp"

#include <algorithm>
#include <charconv>

#include "ordering/stable_sort.hpp"

namespace modplatform {

std::optional<std::vector<std::uint32_t>> parse_dotted_version(std::string_view text) {
    std::vector<std::uint32_t> numbers;
    for (;;) {
        const auto dot = text.find('.');
        // Without a dot left, find gives npos and substr takes the whole rest.
        std::string_view segment = text.substr(0, dot);
        // std::from_chars accepts no plus sign. Only one is removed, so "++1" still fails the
        // digit check.
        if (segment.starts_with('+')) segment.remove_prefix(1);
        if (segment.empty() || segment.find_first_not_of("0123456789") != std::string_view::npos) {
            return std::nullopt;
        }
        std::uint32_t n = 0;
        const auto [end, error] =
            std::from_chars(segment.data(), segment.data() + segment.size(), n);
        // Digits alone can still overflow: 4294967296 gives an error here.
        if (error != std::errc() || end != segment.data() + segment.size()) return std::nullopt;
        numbers.push_back(n);
        if (dot == std::string_view::npos) return numbers;
        // After a trailing dot, as in "1.", the rest is empty and the next round refuses it.
        text.remove_prefix(dot + 1);
    }
}

void sort_game_versions(std::vector<std::string>& versions) {
    struct Keyed {
        std::optional<std::vector<std::uint32_t>> numbers;
        std::string text;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(versions.size());
    for (auto& v : versions) {
        // Must come before the move below, which empties v.
        auto numbers = parse_dotted_version(v);
        keyed.push_back({std::move(numbers), std::move(v)});
    }
    ordering::stable_sort(keyed, [](const Keyed& a, const Keyed& b) {
        // The operands are swapped for descending order: 1.20.1 comes before 1.20.
        if (a.numbers && b.numbers) {
            // Greater first; lexicographic order already puts a prefix before the longer list.
            return std::lexicographical_compare(b.numbers->begin(), b.numbers->end(),
                                                a.numbers->begin(), a.numbers->end());
        }
        if (a.numbers || b.numbers) return a.numbers.has_value();
        return a.text > b.text;
    });
    versions.clear();
    for (auto& k : keyed) {
        // Compares text, not numbers: "1.20" and "+1.20" both stay.
        if (!versions.empty() && versions.back() == k.text) continue;
        versions.push_back(std::move(k.text));
    }
}

}  // namespace modplatform
