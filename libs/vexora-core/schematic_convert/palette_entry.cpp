/*
 * Turns NBT palette elements into block states, one `read_palette_entry` call per list element.
 * Only an element that is no compound or lacks a string name is an error; unusable properties are
 * passed over.
 */
#include "vexora-core/schematic_convert/palette_entry.hpp"

#include <fmt/format.h>

namespace vexora {

CoreResult<BlockState> read_palette_entry(const nbt::Value& value) {
    const nbt::Compound* entry = value.compound();
    if (entry == nullptr)
        return std::unexpected(CoreError::modpack(
            fmt::format("schematic field '{}' is not a compound", "palette entry")));
    const nbt::Value* name = entry->find_last("Name");
    if (name == nullptr || name->string() == nullptr)
        return std::unexpected(CoreError::modpack("palette entry has no block name"));
    BlockState block{*name->string(), {}};
    const nbt::Value* properties = entry->find_last("Properties");
    // A block without `Properties`, or with a value of another kind there, is kept with an empty
    // property map.
    if (properties != nullptr && properties->compound() != nullptr) {
        for (const nbt::Entry& property : properties->compound()->entries) {
            // A repeated key keeps its last value, as the game reads a compound.
            if (const std::string* text = property.value.string())
                block.properties.insert_or_assign(property.name, *text);
        }
    }
    return block;
}

CoreResult<std::vector<BlockState>> read_palette(const nbt::List& palette) {
    std::vector<BlockState> blocks;
    blocks.reserve(palette.size());
    for (std::size_t i = 0; i < palette.size(); ++i) {
        auto block = read_palette_entry(palette.at(i));
        // Skipping a bad entry would shift the later ones: without entry 2, a cell holding 3 would
        // get the block of entry 4.
        if (!block) return std::unexpected(block.error());
        blocks.push_back(std::move(*block));
    }
    return blocks;
}

}  // namespace vexora
