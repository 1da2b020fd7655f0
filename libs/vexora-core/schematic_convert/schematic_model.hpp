#pragma once
// The one in-memory model every schematic conversion goes through: a palette of block states,
// one palette index per cell, block entities and entities, and the helpers the format readers
// and writers share.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "nbt/tree.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/schematic_convert/palette_entry.hpp"

namespace vexora {

// At most 2^26 cells: bounds the block list before any per-cell allocation.
inline constexpr std::uint64_t kMaxSchematicCells = 67'108'864;
// The data version of content whose file names none.
inline constexpr std::int32_t kDefaultDataVersion = 3955;

struct SchematicBlockEntity {
    nbt::Compound nbt;
    std::int32_t x = 0, y = 0, z = 0;  // cell coordinates from the minimum corner
    friend bool operator==(const SchematicBlockEntity&, const SchematicBlockEntity&) = default;
};

struct SchematicEntity {
    std::string id;  // empty when unknown
    nbt::Compound nbt;
    std::array<double, 3> pos{};  // from the minimum corner
    friend bool operator==(const SchematicEntity&, const SchematicEntity&) = default;
};

// Cell (x, y, z) is blocks[x + width * (z + length * y)]: x fastest, then z, then y. Every
// index is below palette.size(); empty cells hold the index of "minecraft:air".
struct SchematicData {
    std::vector<BlockState> palette;
    std::vector<std::uint32_t> blocks;  // 32 bits hold any palette the cell limit allows
    std::vector<SchematicBlockEntity> block_entities;
    std::vector<SchematicEntity> entities;
    std::uint32_t width = 1, height = 1, length = 1;
    std::int32_t data_version = kDefaultDataVersion;
};

struct CellExtent {
    std::uint32_t width = 0, height = 0, length = 0;
    std::uint64_t cells = 0;
};

// The value as a signed 32-bit integer (Byte, Short, Int; a Long that fits): "schematic is
// missing numeric field '{}'" or "'{}' is too large" with the label.
CoreResult<std::int32_t> numeric_field(const nbt::Value* value, std::string_view label);
// "schematic field '{}' is not a compound".
CoreResult<const nbt::Compound*> compound_field(const nbt::Value* value, std::string_view label);
// "schematic dimensions must be positive", "schematic is too large to convert safely".
CoreResult<CellExtent> check_dimensions(std::int32_t width, std::int32_t height,
                                        std::int32_t length);

// "a[b=c,d=e]": name before the first "[", then key=value parts; parts without "=" ignored.
BlockState parse_block_state(std::string_view text);
// The name, then "[k=v,...]" with keys in ascending byte order when there are properties.
std::string block_state_text(const BlockState& state);
// One compound per state: "Name" and, when there are properties, "Properties".
nbt::List palette_to_nbt(const std::vector<BlockState>& palette);

}  // namespace vexora
