/*
 * Supplies the checks and conversions that format readers and writers share. Field helpers turn
 * absent or mistyped NBT values into labelled errors, and check_dimensions bounds the cell count
 * before a reader allocates for it. Block states are parsed from text and written back as text or
 * as NBT, both through sorted_properties, so the output does not depend on the order in which
 * properties are stored.
 */
#include "vexora-core/schematic_convert/schematic_model.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace vexora {

CoreResult<std::int32_t> numeric_field(const nbt::Value* value, std::string_view label) {
    if (value != nullptr) {
        switch (value->kind()) {
            case nbt::Kind::Byte:
            case nbt::Kind::Short:
            case nbt::Kind::Int:
                return static_cast<std::int32_t>(*value->integer());
            case nbt::Kind::Long: {
                // Range is tested on the 64-bit value before narrowing: 3000000000 is reported as
                // too large instead of wrapping to a negative number.
                const std::int64_t wide = *value->get<std::int64_t>();
                if (wide < std::numeric_limits<std::int32_t>::min() ||
                    wide > std::numeric_limits<std::int32_t>::max())
                    return std::unexpected(
                        CoreError::modpack(fmt::format("'{}' is too large", label)));
                return static_cast<std::int32_t>(wide);
            }
            default:
                break;
        }
    }
    // Reached both for an absent field and for a value of another kind, such as a Double or
    // String, so the two share one message.
    return std::unexpected(
        CoreError::modpack(fmt::format("schematic is missing numeric field '{}'", label)));
}

CoreResult<const nbt::Compound*> compound_field(const nbt::Value* value, std::string_view label) {
    if (value == nullptr || value->compound() == nullptr)
        return std::unexpected(
            CoreError::modpack(fmt::format("schematic field '{}' is not a compound", label)));
    return value->compound();
}

CoreResult<CellExtent> check_dimensions(std::int32_t width, std::int32_t height,
                                        std::int32_t length) {
    // Must come before the casts below, where a negative size would turn into a huge unsigned one.
    if (width <= 0 || height <= 0 || length <= 0)
        return std::unexpected(CoreError::modpack("schematic dimensions must be positive"));
    // Each factor is below 2^31, so the product of two fits in 64 bits; the third may not.
    const std::uint64_t area =
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(length);
    // Without the overflow test, three sizes of 4194304 would multiply to 2^66, wrap to 0 and pass
    // the limit. 512 x 256 x 512 is exactly 2^26 and is still accepted.
    std::uint64_t cells = 0;
    if (__builtin_mul_overflow(area, static_cast<std::uint64_t>(height), &cells) ||
        cells > kMaxSchematicCells)
        return std::unexpected(CoreError::modpack("schematic is too large to convert safely"));
    return CellExtent{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                      static_cast<std::uint32_t>(length), cells};
}

// Parsing does not fail: odd text still gives a state. When a key is repeated, the last value
// stays.
BlockState parse_block_state(std::string_view text) {
    BlockState state;
    const auto open = text.find('[');
    // With no bracket, open is npos and substr takes the whole text as the name.
    state.name = std::string(text.substr(0, open));
    if (open == std::string_view::npos) return state;
    std::string_view rest = text.substr(open + 1);
    while (!rest.empty() && rest.back() == ']') rest.remove_suffix(1);
    for (;;) {
        const auto comma = rest.find(',');
        const std::string_view part = rest.substr(0, comma);
        // Only the first "=" splits, so "a=b=c" gives key "a" with value "b=c".
        if (const auto eq = part.find('='); eq != std::string_view::npos)
            state.properties.insert_or_assign(std::string(part.substr(0, eq)),
                                              std::string(part.substr(eq + 1)));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return state;
}

namespace {

// The pointers refer into state.properties, so they are valid only while that state lives and is
// not changed.
std::vector<const std::pair<const std::string, std::string>*> sorted_properties(
    const BlockState& state) {
    std::vector<const std::pair<const std::string, std::string>*> sorted;
    sorted.reserve(state.properties.size());
    for (const auto& property : state.properties) sorted.push_back(&property);
    // std::string compares as unsigned bytes (char_traits<char>::compare uses memcmp).
    std::sort(sorted.begin(), sorted.end(),
              [](const auto* a, const auto* b) { return a->first < b->first; });
    return sorted;
}

}  // namespace

std::string block_state_text(const BlockState& state) {
    // No empty brackets are written: "stone[]" parses to a state without properties and comes back
    // as "stone".
    if (state.properties.empty()) return state.name;
    std::string text = state.name;
    text += '[';
    bool first = true;
    for (const auto* property : sorted_properties(state)) {
        if (!first) text += ',';
        first = false;
        text += property->first;
        text += '=';
        text += property->second;
    }
    text += ']';
    return text;
}

// Entries keep the order of the palette, duplicates included, so an entry's position in the List
// equals its palette index.
nbt::List palette_to_nbt(const std::vector<BlockState>& palette) {
    std::vector<nbt::Value> entries;
    entries.reserve(palette.size());
    for (const BlockState& state : palette) {
        nbt::Compound entry;
        entry.add("Name", state.name);
        if (!state.properties.empty()) {
            nbt::Compound properties;
            for (const auto* property : sorted_properties(state))
                properties.add(property->first, property->second);
            entry.add("Properties", std::move(properties));
        }
        entries.emplace_back(std::move(entry));
    }
    return nbt::List{nbt::Kind::Compound, std::move(entries)};
}

}  // namespace vexora
