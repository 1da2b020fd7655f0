#pragma once
// One block state of a schematic palette (the structure format's `palette`, a Litematica
// region's `BlockStatePalette`), read from the NBT tree that the schematic converter parsed.

#include <string>
#include <unordered_map>
#include <vector>

#include "nbt/tree.hpp"
#include "vexora-core/core/core_error.hpp"

namespace vexora {

struct BlockState {
    std::string name;  // the namespaced name as stored, not checked; may be empty
    std::unordered_map<std::string, std::string> properties;
    friend bool operator==(const BlockState&, const BlockState&) = default;
};

// A Compound whose `Name` is a String; the String entries of a Compound `Properties` become the
// properties and entries of other kinds are dropped. Fails with "schematic field 'palette
// entry' is not a compound" or "palette entry has no block name". Where a key is repeated (an
// entry's own keys or a property), the later one counts, as the game reads a compound.
CoreResult<BlockState> read_palette_entry(const nbt::Value& value);

// Every element in List order, so that a block's index is its position; the first failure is
// the palette's.
CoreResult<std::vector<BlockState>> read_palette(const nbt::List& palette);

}  // namespace vexora
