// Classic schematics: one block id byte and one data nibble per cell, translated to and from
// block states through the legacy block table.
#include <fmt/format.h>

#include <array>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "vexora-core/schematic_convert/legacy_blocks.hpp"
#include "vexora-core/schematic_convert/schematic_elements.hpp"
#include "vexora-core/schematic_convert/schematic_formats_io.hpp"

namespace vexora {

namespace {

// The size fields are Shorts, which the reader takes with their sign.
constexpr std::uint32_t kMaxClassicSize = 32'767;
// Marks a code that has not been looked up yet. It cannot clash with a palette index, since there
// are at most 4,096 of those.
constexpr std::uint32_t kUnseen = std::numeric_limits<std::uint32_t>::max();

// The pointer leads into root, so root must outlive it. Null is the answer for a missing key.
const nbt::ByteArray* byte_array(const nbt::Compound& root, std::string_view key) {
    const nbt::Value* value = root.find_last(key);
    return value != nullptr ? value->get<nbt::ByteArray>() : nullptr;
}

// The elements of a List of compounds; nothing for anything else.
const std::vector<nbt::Value>* elements(const nbt::Compound& root, std::string_view key) {
    const nbt::Value* value = root.find_last(key);
    const nbt::List* list = value != nullptr ? value->list() : nullptr;
    return list != nullptr ? list->values() : nullptr;
}

// A name the legacy table does not hold at all is air's code 0:0.
LegacyCode code_of(const BlockState& state) {
    return closest_legacy_code(state).value_or(LegacyCode{});
}

}  // namespace

CoreResult<SchematicData> read_classic_schematic(const nbt::Compound& root) {
    auto width = numeric_field(root.find_last("Width"), "Width");
    if (!width) return std::unexpected(width.error());
    auto height = numeric_field(root.find_last("Height"), "Height");
    if (!height) return std::unexpected(height.error());
    auto length = numeric_field(root.find_last("Length"), "Length");
    if (!length) return std::unexpected(length.error());
    // The sizes are checked before anything is allocated from them, and the resulting cell count
    // is what both byte arrays are measured against.
    auto extent = check_dimensions(*width, *height, *length);
    if (!extent) return std::unexpected(extent.error());

    const nbt::ByteArray* blocks = byte_array(root, "Blocks");
    if (blocks == nullptr)
        return std::unexpected(CoreError::modpack("classic schematic has no Blocks array"));
    // Data may be missing, in which case each cell has the value 0; Blocks may not.
    const nbt::ByteArray* values = byte_array(root, "Data");
    if (blocks->size() != extent->cells || (values != nullptr && values->size() != extent->cells))
        return std::unexpected(
            CoreError::modpack("classic schematic block data size does not match its dimensions"));

    SchematicData data;
    data.width = extent->width;
    data.height = extent->height;
    data.length = extent->length;
    data.blocks.resize(extent->cells);

    // A file holds at most 4,096 distinct codes: each is looked up once, and the palette keeps
    // the first appearance of each state text.
    const auto& table = legacy_block_table();
    // One slot for each pair of id and value, addressed as id * 16 + value: 35:14 uses slot 574.
    std::array<std::uint32_t, 256 * 16> index_of_code;
    index_of_code.fill(kUnseen);
    std::unordered_map<std::string, std::uint32_t> index_of_text;
    for (std::size_t cell = 0; cell < blocks->size(); ++cell) {
        // NBT bytes are signed: id 200 is stored as -56. Without the cast to an unsigned byte it
        // would become a huge number and index outside the array.
        const unsigned id = static_cast<std::uint8_t>((*blocks)[cell]);
        // Only the low four bits count, so 0x1F reads as 15. The mask also keeps the slot number
        // below 4,096.
        const unsigned value =
            values != nullptr ? static_cast<std::uint8_t>((*values)[cell]) & 0x0F : 0;
        // A reference, so that the assignment below fills the slot and later cells with the same
        // code skip the lookup.
        std::uint32_t& index = index_of_code[id * 16 + value];
        if (index == kUnseen) {
            const auto row = table.find(fmt::format("{}:{}", id, value));
            // A code missing from the table is read as air and does not fail the file.
            const std::string text =
                row != table.end() ? row->second : std::string("minecraft:air");
            // Different codes can lead to the same text and then share one palette entry. The size
            // is taken before the push, so a new text gets exactly the position at which its state
            // is added.
            const auto [at, fresh] =
                index_of_text.try_emplace(text, static_cast<std::uint32_t>(data.palette.size()));
            if (fresh) data.palette.push_back(parse_block_state(text));
            index = at->second;
        }
        data.blocks[cell] = index;
    }

    // An element that tile_entity cannot turn into a block entity is skipped; the rest of the
    // build is still read. Entities are treated the same way.
    if (const auto* tiles = elements(root, "TileEntities"))
        for (const nbt::Value& element : *tiles)
            if (auto entity = tile_entity(element))
                data.block_entities.push_back(std::move(*entity));
    if (const auto* entities = elements(root, "Entities"))
        for (const nbt::Value& element : *entities)
            if (auto entity = plain_entity(element)) data.entities.push_back(std::move(*entity));
    // No version is read from the file, so the default stands in for it.
    data.data_version = kDefaultDataVersion;
    return data;
}

CoreResult<nbt::Compound> write_classic_schematic(const SchematicData& data) {
    // Storing the low 16 bits of a larger size would describe a different build.
    if (data.width > kMaxClassicSize || data.height > kMaxClassicSize ||
        data.length > kMaxClassicSize)
        return std::unexpected(
            CoreError::modpack("schematic dimensions do not fit the .schematic format"));

    // Runs parallel to the palette: codes[i] belongs to palette[i]. The search for the closest
    // code is thus done once per state and not once per cell.
    std::vector<LegacyCode> codes;
    codes.reserve(data.palette.size());
    for (const BlockState& state : data.palette) codes.push_back(code_of(state));
    const LegacyCode outside = code_of(BlockState{"minecraft:air", {}});

    nbt::ByteArray blocks(data.blocks.size());
    nbt::ByteArray values(data.blocks.size());
    for (std::size_t cell = 0; cell < data.blocks.size(); ++cell) {
        const std::uint32_t index = data.blocks[cell];
        // A cell whose index lies beyond the palette is written as air instead of reading past the
        // end of codes.
        const LegacyCode code = index < codes.size() ? codes[index] : outside;
        // The reverse of the reader's cast: id 200 is stored as -56 and reads back as 200.
        blocks[cell] = static_cast<std::int8_t>(code.id);
        values[cell] = static_cast<std::int8_t>(code.data);
    }

    nbt::Compound root;
    // The check at the top keeps the sizes at 32,767 or less, so these casts lose nothing.
    root.add("Width", static_cast<std::int16_t>(data.width));
    root.add("Height", static_cast<std::int16_t>(data.height));
    root.add("Length", static_cast<std::int16_t>(data.length));
    root.add("Materials", std::string("Alpha"));
    root.add("Blocks", std::move(blocks));
    root.add("Data", std::move(values));
    root.add("TileEntities", tile_entity_list(data.block_entities));
    root.add("Entities", plain_entity_list(data.entities));
    return root;
}

}  // namespace vexora
