/*
 * Reads and writes the Sponge layout, converting between its root compound and the model. The
 * reader goes in a fixed order: sizes give the number of cells, the palette gives the bound for
 * block values, and only then can the varint data be decoded and checked. Very sparse palettes are
 * folded, and the decoded cells are renumbered to match. The writer merges palette entries with
 * equal text, encodes the cells and builds the nested version 3 form, while the reader also
 * accepts the flatter form without a "Schematic" or "Blocks" compound.
 */
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vexora-core/schematic_convert/schematic_elements.hpp"
#include "vexora-core/schematic_convert/schematic_formats_io.hpp"
#include "vexora-core/schematic_convert/sponge_varint.hpp"

namespace vexora {

namespace {

// The largest size an unsigned 16-bit field holds; the writer refuses anything above it before
// size16 could cut it off.
constexpr std::uint32_t kMaxSpongeSize = 65'535;
// Indices no key names read as air. Past this many slots a palette keeps only the slots its keys
// name plus one shared air state, so that a lone key {"stone": 2147483647} costs one entry, not
// two billion.
constexpr std::int64_t kMaxGappedPalette = 65'536;

CoreError fail(std::string text) { return CoreError::modpack(std::move(text)); }

// The sizes are unsigned 16-bit numbers when stored as Shorts, as the format defines them.
CoreResult<std::int32_t> size_field(const nbt::Value* value, std::string_view label) {
    // A Short of -25536 is read as 40000. Left to numeric_field it would stay negative, and
    // check_dimensions would refuse the file.
    if (value != nullptr) {
        if (const auto* narrow = value->get<std::int16_t>())
            return static_cast<std::int32_t>(static_cast<std::uint16_t>(*narrow));
    }
    return numeric_field(value, label);
}

// The entries that count: of a key given twice, the later one, as the game reads it.
std::vector<const nbt::Entry*> counted_entries(const nbt::Compound& compound) {
    // The first pass records the last position of each name, the second keeps the entries standing
    // at that position. For keys a, b, a the result is b and the second a, in file order. The
    // map's keys and the returned pointers refer into the compound, which must stay unchanged
    // while they are used.
    std::unordered_map<std::string_view, std::size_t> last;
    last.reserve(compound.entries.size());
    for (std::size_t i = 0; i < compound.entries.size(); ++i)
        last.insert_or_assign(std::string_view(compound.entries[i].name), i);
    std::vector<const nbt::Entry*> counted;
    counted.reserve(last.size());
    for (std::size_t i = 0; i < compound.entries.size(); ++i) {
        if (last.at(compound.entries[i].name) == i) counted.push_back(&compound.entries[i]);
    }
    return counted;
}

// The largest index among the values that read as numbers; the others are left to the palette
// reading, which refuses them.
std::optional<std::int32_t> max_palette_index(const std::vector<const nbt::Entry*>& palette) {
    // Stays empty when the palette has no numeric value at all, and may be negative when all of
    // them are.
    std::optional<std::int32_t> largest;
    for (const nbt::Entry* entry : palette) {
        auto index = numeric_field(&entry->value, "palette index");
        if (index && (!largest || *index > *largest)) largest = *index;
    }
    return largest;
}

// Unfolded, states has one entry per slot and file indices are model indices. Folded, states has
// one entry per named slot plus air, and file indices must be translated through named_slots.
struct SpongePalette {
    std::vector<BlockState> states;
    std::int64_t slots = 1;  // the file's palette size: every block value must be below it
    // File index to model index when the unnamed slots were folded into one air state.
    std::vector<std::int32_t> named_slots;  // sorted; their states come first, air last
    bool folded = false;
};

// Builds the palette in two steps: the largest index fixes the slot count, then each key is parsed
// into its slot. For a lone key {"stone": 2} there are 3 slots, and the states are air, air,
// stone.
CoreResult<SpongePalette> read_palette_compound(const nbt::Compound& compound) {
    const auto counted = counted_entries(compound);
    SpongePalette palette;
    const auto largest = max_palette_index(counted);
    // Widened before adding, since 2147483647 + 1 does not fit in 32 bits. Without a positive
    // index the count stays 1.
    if (largest && *largest > 0) palette.slots = std::int64_t{*largest} + 1;

    std::map<std::int32_t, BlockState> named;  // a later key for the same slot replaces it
    for (const nbt::Entry* entry : counted) {
        auto index = numeric_field(&entry->value, "palette index");
        // A single value that is no number refuses the whole palette, whereas a negative index is
        // only skipped below.
        if (!index) return std::unexpected(index.error());
        if (*index >= 0 && *index < palette.slots)
            named.insert_or_assign(*index, parse_block_state(entry->name));
    }

    const BlockState air{"minecraft:air", {}};
    // The second test lets a large palette without gaps through: with 70000 slots all named there
    // is nothing to fold.
    if (palette.slots <= kMaxGappedPalette ||
        named.size() == static_cast<std::size_t>(palette.slots)) {
        // Every slot starts as air, and the named ones are then overwritten.
        palette.states.assign(static_cast<std::size_t>(palette.slots), air);
        for (auto& [index, state] : named)
            palette.states[static_cast<std::size_t>(index)] = std::move(state);
        return palette;
    }
    palette.folded = true;
    palette.states.reserve(named.size() + 1);
    palette.named_slots.reserve(named.size());
    // std::map iterates in ascending key order, which gives named_slots the sorting the binary
    // search in read_sponge_schem needs. Pushing to both vectors together keeps a slot's place in
    // named_slots equal to its place in states.
    for (auto& [index, state] : named) {
        palette.named_slots.push_back(index);
        palette.states.push_back(std::move(state));
    }
    // Air must come last, because the reader takes named_slots.size() as its index.
    palette.states.push_back(air);
    return palette;
}

// An absent key and a value that is no List both give null, which convert_elements turns into an
// empty result.
const nbt::List* list_of(const nbt::Compound& compound, std::string_view key) {
    const nbt::Value* value = compound.find_last(key);
    return value != nullptr ? value->list() : nullptr;
}

// The result type is taken from the optional that the converter returns. Elements it rejects are
// skipped, and the rest keep their order.
template <class Convert>
auto convert_elements(const nbt::List* list, Convert convert) {
    std::vector<typename decltype(convert(std::declval<const nbt::Value&>()))::value_type> out;
    // Packed Lists hold numbers only, never an element that converts.
    const std::vector<nbt::Value>* values = list != nullptr ? list->values() : nullptr;
    if (values == nullptr) return out;
    for (const nbt::Value& element : *values) {
        if (auto converted = convert(element)) out.push_back(std::move(*converted));
    }
    return out;
}

nbt::Value compound_list(std::vector<nbt::Value> items) {
    return nbt::List{nbt::Kind::Compound, std::move(items)};
}

}  // namespace

CoreResult<SchematicData> read_sponge_schem(const nbt::Compound& root) {
    const nbt::Compound* schematic = &root;
    // The wrapper is optional: without it the root itself is the schematic. A wrapper of another
    // kind is an error, not a reason to fall back.
    if (const nbt::Value* wrapper = root.find_last("Schematic")) {
        auto inner = compound_field(wrapper, "Schematic");
        if (!inner) return std::unexpected(inner.error());
        schematic = *inner;
    }

    auto width = size_field(schematic->find_last("Width"), "Width");
    if (!width) return std::unexpected(width.error());
    auto height = size_field(schematic->find_last("Height"), "Height");
    if (!height) return std::unexpected(height.error());
    auto length = size_field(schematic->find_last("Length"), "Length");
    if (!length) return std::unexpected(length.error());
    auto extent = check_dimensions(*width, *height, *length);
    if (!extent) return std::unexpected(extent.error());

    // Palette and block data are looked up in "Blocks" when it exists, otherwise directly in the
    // schematic.
    const nbt::Compound* container = schematic;
    if (const nbt::Value* blocks = schematic->find_last("Blocks")) {
        auto inner = compound_field(blocks, "Blocks");
        if (!inner) return std::unexpected(inner.error());
        container = *inner;
    }

    const nbt::Value* palette_value = container->find_last("Palette");
    if (palette_value == nullptr || palette_value->compound() == nullptr)
        return std::unexpected(fail("Sponge schematic has no palette"));
    auto palette = read_palette_compound(*palette_value->compound());
    if (!palette) return std::unexpected(palette.error());

    const nbt::ByteArray* block_data = nullptr;
    // "Data" is tried first. If it is absent or not a ByteArray, block_data is null again and
    // "BlockData" gets its turn.
    for (std::string_view key : {"Data", "BlockData"}) {
        const nbt::Value* value = container->find_last(key);
        if (value != nullptr && (block_data = value->get<nbt::ByteArray>()) != nullptr) break;
    }
    if (block_data == nullptr) return std::unexpected(fail("Sponge schematic has no block data"));
    // The bound is the file's slot count, not states.size(): in a folded palette a valid file
    // index can be far beyond the stored states.
    auto blocks = decode_block_varints(*block_data, extent->cells,
                                       static_cast<std::uint64_t>(palette->slots));
    if (!blocks) return std::unexpected(blocks.error());
    if (palette->folded) {
        const auto& named = palette->named_slots;
        const auto air = static_cast<std::uint32_t>(named.size());
        // With {"stone": 0, "dirt": 100000}, named is 0, 100000 and air is 2. A cell of 100000
        // becomes 1, while a cell of 7, which no key names, becomes 2.
        for (std::uint32_t& cell : *blocks) {
            const auto at =
                std::lower_bound(named.begin(), named.end(), static_cast<std::int64_t>(cell));
            cell = at != named.end() && *at == static_cast<std::int64_t>(cell)
                       ? static_cast<std::uint32_t>(at - named.begin())
                       : air;
        }
    }

    SchematicData data;
    data.palette = std::move(palette->states);
    data.blocks = std::move(*blocks);
    data.width = extent->width;
    data.height = extent->height;
    data.length = extent->length;

    const nbt::List* block_entities = list_of(*container, "BlockEntities");
    // The outer list is used only when the container has none; an empty list there is taken as it
    // is.
    if (block_entities == nullptr) block_entities = list_of(*schematic, "BlockEntities");
    data.block_entities = convert_elements(block_entities, sponge_block_entity);
    data.entities = convert_elements(list_of(*schematic, "Entities"), sponge_entity);

    // A missing or unreadable version does not fail the read; the default is used instead.
    auto version = numeric_field(schematic->find_last("DataVersion"), "DataVersion");
    data.data_version = version ? *version : kDefaultDataVersion;
    return data;
}

// Palette indices are kept rather than packed, so the written palette may have gaps where
// duplicates were merged. The size check is the only failure, and it comes before any work is
// done.
CoreResult<nbt::Compound> write_sponge_schem(const SchematicData& data) {
    if (data.width > kMaxSpongeSize || data.height > kMaxSpongeSize || data.length > kMaxSpongeSize)
        return std::unexpected(fail("schematic dimensions do not fit the .schem format"));

    // A text held by several entries is one key, and it keeps the last of their indices; every
    // cell of those entries is written with that index so that none reads back as air.
    std::vector<std::string> texts;
    texts.reserve(data.palette.size());
    std::unordered_map<std::string_view, std::uint32_t> index_of;
    for (const BlockState& state : data.palette) texts.push_back(block_state_text(state));
    // Runs only once texts is complete: the map's keys are views of these strings, and a later
    // push_back could move them.
    for (std::size_t i = 0; i < texts.size(); ++i)
        index_of.insert_or_assign(std::string_view(texts[i]), static_cast<std::uint32_t>(i));
    nbt::Compound palette;
    // For the texts air, stone, air this becomes 2, 1, 2. The palette then holds stone as 1 and
    // air as 2, and no cell refers to slot 0 any more.
    std::vector<std::uint32_t> written_index(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        written_index[i] = index_of.at(texts[i]);
        if (written_index[i] == i) palette.add(texts[i], static_cast<std::int32_t>(i));
    }

    nbt::ByteArray block_data;
    // One byte per cell is the minimum; indices from 128 up take more, and the array then grows.
    block_data.reserve(data.blocks.size());
    for (std::uint32_t cell : data.blocks)
        append_block_varint(block_data, cell < written_index.size() ? written_index[cell] : cell);

    std::vector<nbt::Value> block_entities;
    block_entities.reserve(data.block_entities.size());
    for (const auto& entity : data.block_entities)
        block_entities.emplace_back(sponge_block_entity_element(entity));
    std::vector<nbt::Value> entities;
    entities.reserve(data.entities.size());
    for (const auto& entity : data.entities) entities.emplace_back(sponge_entity_element(entity));

    nbt::Compound blocks;
    blocks.add("Palette", std::move(palette));
    blocks.add("Data", std::move(block_data));
    blocks.add("BlockEntities", compound_list(std::move(block_entities)));

    // The counterpart of size_field: 40000 is stored as the Short -25536 and read back as 40000.
    const auto size16 = [](std::uint32_t size) {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(size));
    };
    nbt::Compound schematic;
    schematic.add("Version", std::int32_t{3});
    schematic.add("DataVersion", data.data_version);
    schematic.add("Width", size16(data.width));
    schematic.add("Height", size16(data.height));
    schematic.add("Length", size16(data.length));
    schematic.add("Blocks", std::move(blocks));
    schematic.add("Entities", compound_list(std::move(entities)));

    // The outer compound holds only "Schematic", the wrapper that read_sponge_schem looks for
    // first.
    nbt::Compound root;
    root.add("Schematic", std::move(schematic));
    return root;
}

}  // namespace vexora
