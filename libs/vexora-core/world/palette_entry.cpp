/*
 * Turns the palette of a parsed NBT schematic into block names with their string properties. The
 * list reader hands each element to the entry reader and stops at the first error, so a caller
 * gets either the whole palette or that one error.
 */
#include "vexora-core/world/palette_entry.hpp"

#include <fmt/format.h>

namespace vexora {

CoreResult<PaletteBlock> read_palette_entry(const nbt::Value& value) {
    const nbt::Compound* entry = value.compound();
    if (entry == nullptr)
        return std::unexpected(CoreError::modpack(
            fmt::format("schematic field '{}' is not a compound", "palette entry")));
    const nbt::Value* name = entry->find("Name");
    if (name == nullptr || name->string() == nullptr)
        return std::unexpected(CoreError::modpack("palette entry has no block name"));
    PaletteBlock block{*name->string(), {}};
    const nbt::Value* properties = entry->find("Properties");
    // Only the name is required: a Properties value that is not a compound is passed over, and a
    // property whose value is not a string is left out.
    if (properties != nullptr && properties->compound() != nullptr) {
        for (const nbt::Entry& property : properties->compound()->entries) {
            // A repeated key keeps its first value, as `find` does for the entry's own keys.
            if (const std::string* text = property.value.string())
                block.properties.try_emplace(property.name, *text);
        }
    }
    return block;
}

CoreResult<std::vector<PaletteBlock>> read_palette(const nbt::List& palette) {
    std::vector<PaletteBlock> blocks;
    blocks.reserve(palette.size());
    for (std::size_t i = 0; i < palette.size(); ++i) {
        auto block = read_palette_entry(palette.at(i));
        if (!block) return std::unexpected(block.error());
        // Keeps the list's order, so block i still answers to palette index i.
        blocks.push_back(std::move(*block));
    }
    return blocks;
}

}  // namespace vexora
