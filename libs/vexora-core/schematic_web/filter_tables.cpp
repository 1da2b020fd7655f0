/*
 * Serves fixed filter choices from tables built into the program, plus one list derived from a
 * provider's formats. Each table pairs the value with the label shown for it, and `options` copies
 * the rows into owned strings in table order. Every call returns a fresh list, so a caller can
 * change its copy without touching the tables.
 */
#include "vexora-core/schematic_web/filter_tables.hpp"

#include <span>
#include <string>
#include <utility>

#include "vexora-core/schematic/schematic_formats.hpp"

namespace vexora {
namespace {

using Row = std::pair<std::string_view, std::string_view>;

// The rows are only views of string literals, so each is copied into strings the result owns. The
// order of the rows is the order of the choices.
std::vector<FilterOption> options(std::span<const Row> rows) {
    std::vector<FilterOption> result;
    result.reserve(rows.size());
    for (const auto& [value, label] : rows)
        result.push_back(FilterOption{std::string(value), std::string(label)});
    return result;
}

}  // namespace

std::vector<FilterOption> minecraft_schematics_categories() {
    static constexpr Row kRows[] = {
        {"arenas", "Arenas"},
        {"castles", "Castles"},
        {"dungeons", "Dungeons"},
        {"games", "Games"},
        {"houses-and-shops", "Houses and Shops"},
        {"miscellaneous", "Miscellaneous"},
        {"redstone", "Redstone"},
        {"temples", "Temples"},
        {"towers", "Towers"},
        {"towns", "Towns"},
        {"floating-islands", "Floating Islands"},
        {"gardens", "Gardens"},
        {"islands", "Islands"},
        {"pixel-art", "Pixel Art"},
        {"statues-and-sculptures", "Statues and Sculptures"},
        {"boats", "Boats"},
        {"flying-machines", "Flying Machines"},
        {"ground-vehicles", "Ground Vehicles"},
    };
    return options(kRows);
}

std::vector<FilterOption> minecraft_schematics_themes() {
    static constexpr Row kRows[] = {
        {"ancient", "Ancient"},   {"asian", "Asian"},   {"futuristic", "Futuristic"},
        {"medieval", "Medieval"}, {"modern", "Modern"}, {"other", "Other"},
    };
    return options(kRows);
}

std::vector<FilterOption> minecraft_schematics_sizes() {
    static constexpr Row kRows[] = {
        {"small", "Small"}, {"medium", "Medium"}, {"large", "Large"}, {"huge", "Huge"}};
    return options(kRows);
}

// The ids are kept as text, like the values of the other tables, so "28" goes out as a string and
// not a number.
std::vector<FilterOption> abfielder_builtin_tags() {
    static constexpr Row kRows[] = {
        {"28", "House"},     {"18", "Castle"},    {"30", "Mega Build"},
        {"80", "Iron Farm"}, {"75", "Gold Farm"}, {"60", "Creeper Farm"},
    };
    return options(kRows);
}

std::vector<FilterOption> format_options(std::string_view provider) {
    std::vector<FilterOption> result;
    // The value stays without the dot and only the label gains it: "schem" gives the value "schem"
    // and the label ".schem". A provider with no native formats gives an empty list.
    for (std::string& format : provider_native_formats(provider))
        result.push_back(FilterOption{format, "." + format});
    return result;
}

}  // namespace vexora
