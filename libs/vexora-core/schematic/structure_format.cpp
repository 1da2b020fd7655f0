/*
 * Converts between an NBT compound tree holding size, palette, blocks and entities and the flat
 * cell grid of SchematicData. Reading settles the size first, because the cell count, the air fill
 * and the bounds tests depend on it, then takes the palette, then lays the listed blocks over a
 * grid of air. Writing leaves air cells out and so relies on that air fill when the tree is read
 * again. It also adds up the tree's cost before it builds the block list, and refuses one above
 * nbt::kMaxTreeBytes. Both directions number cells as x + width * (z + length * y).
 */
#include <array>
#include <cstdint>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "nbt/cursor.hpp"
#include "vexora-core/schematic/schematic_elements.hpp"
#include "vexora-core/schematic/schematic_formats_io.hpp"

namespace vexora {

namespace {

constexpr std::string_view kAir = "minecraft:air";

CoreError fail(std::string text) { return CoreError::modpack(std::move(text)); }

// The three numbers of a List of exactly three, or nothing when it is anything else.
const nbt::List* triple(const nbt::Value* value) {
    // Null is accepted here, so callers can hand over a find_last result without testing it first.
    const nbt::List* list = value != nullptr ? value->list() : nullptr;
    return list != nullptr && list->size() == 3 ? list : nullptr;
}

// Stops at the first element that numeric_field rejects and passes that error on; the caller must
// have checked that the list holds three elements, as triple does.
CoreResult<std::array<std::int32_t, 3>> read_triple(const nbt::List& list,
                                                    const std::array<std::string_view, 3>& labels) {
    std::array<std::int32_t, 3> numbers{};
    for (std::size_t i = 0; i < 3; ++i) {
        // numeric_field takes a pointer, and a packed List stores bare numbers with no nbt::Value
        // to point at, so the element is held in a local.
        const nbt::Value element = list.at(i);
        auto number = numeric_field(&element, labels[i]);
        if (!number) return std::unexpected(number.error());
        numbers[i] = *number;
    }
    return numbers;
}

// The memory the tree reader counts for a value, so that the writer can refuse a tree that
// would not read back.
std::uint64_t tree_cost(const nbt::Value& value);

// An entry costs its struct, its name's bytes and whatever its value holds outside the struct. An
// Int named "state" comes to sizeof(nbt::Entry) + 5 + 0.
std::uint64_t tree_cost(const nbt::Compound& compound) {
    std::uint64_t cost = 0;
    for (const nbt::Entry& entry : compound.entries)
        cost += sizeof(nbt::Entry) + entry.name.size() + tree_cost(entry.value);
    return cost;
}

std::uint64_t tree_cost(const nbt::List& list) {
    // A List of general values pays for one nbt::Value per element plus the contents of each; a
    // packed List pays for its raw numbers alone, so three Ints cost 12 bytes.
    if (const auto* values = list.values()) {
        std::uint64_t cost = values->size() * sizeof(nbt::Value);
        for (const nbt::Value& element : *values) cost += tree_cost(element);
        return cost;
    }
    return std::visit(
        [](const auto& packed) -> std::uint64_t {
            return packed.size() * sizeof(typename std::decay_t<decltype(packed)>::value_type);
        },
        list.items);
}

std::uint64_t tree_cost(const nbt::Value& value) {
    if (const auto* text = value.string()) return text->size();
    if (const auto* bytes = value.get<nbt::ByteArray>()) return bytes->size();
    if (const auto* ints = value.get<nbt::IntArray>()) return ints->size() * sizeof(std::int32_t);
    if (const auto* longs = value.get<nbt::LongArray>())
        return longs->size() * sizeof(std::int64_t);
    if (const auto* compound = value.compound()) return tree_cost(*compound);
    if (const auto* list = value.list()) return tree_cost(*list);
    // Plain numbers live inside the nbt::Value itself, which the enclosing entry or List has
    // already counted.
    return 0;
}

// A block element without "nbt": its place in the List, "pos" with three Ints and "state".
constexpr std::uint64_t kBlockElementCost =
    sizeof(nbt::Value) + sizeof(nbt::Entry) + 3 + 3 * sizeof(std::int32_t) + sizeof(nbt::Entry) + 5;
// Covers the entry and its three-letter name; the compound stored under it is measured separately
// with tree_cost.
constexpr std::uint64_t kNbtEntryCost = sizeof(nbt::Entry) + 3;
// The root's five entries and its "size" List.
constexpr std::uint64_t kRootCost =
    5 * sizeof(nbt::Entry) + 11 + 4 + 7 + 6 + 8 + 3 * sizeof(std::int32_t);

// Makes a packed Int List, which is what the 3 * sizeof(std::int32_t) terms in the cost constants
// assume.
nbt::Value int_triple(std::int32_t a, std::int32_t b, std::int32_t c) {
    return nbt::List{nbt::Kind::Int, std::vector<std::int32_t>{a, b, c}};
}

}  // namespace

// A bad size, palette, block element or state fails the whole read, whereas blocks that point
// outside the grid or palette are skipped.
CoreResult<SchematicData> read_structure_nbt(const nbt::Compound& root) {
    const nbt::List* size = triple(root.find_last("size"));
    if (size == nullptr) return std::unexpected(fail("structure has no valid size"));
    auto sizes = read_triple(*size, {"size[0]", "size[1]", "size[2]"});
    if (!sizes) return std::unexpected(sizes.error());
    // This must pass before anything is allocated, since extent->cells decides how large the block
    // array becomes.
    auto extent = check_dimensions((*sizes)[0], (*sizes)[1], (*sizes)[2]);
    if (!extent) return std::unexpected(extent.error());

    const nbt::Value* palette_value = root.find_last("palette");
    if (palette_value == nullptr || palette_value->list() == nullptr)
        return std::unexpected(fail("structure has no palette"));
    auto palette = read_palette(*palette_value->list());
    if (!palette) return std::unexpected(palette.error());

    SchematicData data;
    data.width = extent->width;
    data.height = extent->height;
    data.length = extent->length;
    data.palette = std::move(*palette);
    // Cells that the file doesn't list need a palette index that means air. The first air entry is
    // used, or one is appended: a palette of stone alone grows to two entries and air becomes 1.
    std::size_t air = 0;
    while (air < data.palette.size() && data.palette[air].name != kAir) ++air;
    if (air == data.palette.size()) data.palette.push_back(BlockState{std::string(kAir), {}});
    data.blocks.assign(extent->cells, static_cast<std::uint32_t>(air));

    const nbt::Value* blocks_value = root.find_last("blocks");
    if (const nbt::List* blocks = blocks_value != nullptr ? blocks_value->list() : nullptr) {
        // Taken after air may have been appended, so the appended index also counts as a valid
        // state.
        const std::int64_t palette_size = static_cast<std::int64_t>(data.palette.size());
        for (std::size_t i = 0; i < blocks->size(); ++i) {
            const std::vector<nbt::Value>* values = blocks->values();
            // A packed List holds numbers, so its first element is already not a compound.
            const nbt::Value* element = values != nullptr ? &(*values)[i] : nullptr;
            auto block = compound_field(element, "block");
            if (!block) return std::unexpected(block.error());
            // A state that numeric_field rejects ends the read, while a "pos" that is absent or
            // not three long drops just this block.
            auto state = numeric_field((*block)->find_last("state"), "state");
            if (!state) return std::unexpected(state.error());
            const nbt::List* pos = triple((*block)->find_last("pos"));
            if (pos == nullptr) continue;
            auto cell = read_triple(*pos, {"x", "y", "z"});
            if (!cell) return std::unexpected(cell.error());
            const auto [x, y, z] = *cell;
            // The index computed below is used without a further bounds check, so every coordinate
            // and the state must be tested here.
            if (x < 0 || y < 0 || z < 0 || static_cast<std::uint32_t>(x) >= data.width ||
                static_cast<std::uint32_t>(y) >= data.height ||
                static_cast<std::uint32_t>(z) >= data.length || *state < 0 ||
                *state >= palette_size)
                continue;
            // Widened to 64 bits before multiplying, so large grids don't wrap. With width 2,
            // height 2 and length 3, the cell x=1, y=1, z=2 gives 1 + 2 * (2 + 3 * 1) = 11, the
            // last of 12.
            const std::uint64_t index =
                static_cast<std::uint64_t>(x) +
                std::uint64_t{data.width} *
                    (static_cast<std::uint64_t>(z) +
                     std::uint64_t{data.length} * static_cast<std::uint64_t>(y));
            // When two elements name the same cell, the later state replaces the earlier one.
            data.blocks[index] = static_cast<std::uint32_t>(*state);
            const nbt::Value* entity = (*block)->find_last("nbt");
            if (entity != nullptr && entity->compound() != nullptr)
                data.block_entities.push_back(SchematicBlockEntity{*entity->compound(), x, y, z});
        }
    }

    const nbt::Value* entities_value = root.find_last("entities");
    const nbt::List* entities = entities_value != nullptr ? entities_value->list() : nullptr;
    if (const std::vector<nbt::Value>* values =
            entities != nullptr ? entities->values() : nullptr) {
        // Elements that structure_entity can't turn into an entity are left out without failing
        // the read.
        for (const nbt::Value& element : *values) {
            if (auto entity = structure_entity(element))
                data.entities.push_back(std::move(*entity));
        }
    }

    // The version is optional: an error from numeric_field is dropped and the default stands in.
    auto version = numeric_field(root.find_last("DataVersion"), "DataVersion");
    data.data_version = version ? *version : kDefaultDataVersion;
    return data;
}

CoreResult<nbt::Compound> write_structure_nbt(const SchematicData& data) {
    // Air is decided once per palette entry, which spares a string comparison for each cell.
    std::vector<char> is_air(data.palette.size());
    for (std::size_t i = 0; i < data.palette.size(); ++i) is_air[i] = data.palette[i].name == kAir;
    // The range test has to come first, as it guards the lookup. A state beyond the palette has no
    // name to compare, so it counts as a placed block.
    const auto written = [&](std::uint32_t state) {
        return state >= is_air.size() || !is_air[state];
    };

    // The first block entity of each cell inside the grid.
    std::unordered_map<std::uint64_t, const SchematicBlockEntity*> entity_at;
    for (const SchematicBlockEntity& entity : data.block_entities) {
        if (entity.x < 0 || entity.y < 0 || entity.z < 0 ||
            static_cast<std::uint32_t>(entity.x) >= data.width ||
            static_cast<std::uint32_t>(entity.y) >= data.height ||
            static_cast<std::uint32_t>(entity.z) >= data.length)
            continue;
        const std::uint64_t index =
            static_cast<std::uint64_t>(entity.x) +
            std::uint64_t{data.width} *
                (static_cast<std::uint64_t>(entity.z) +
                 std::uint64_t{data.length} * static_cast<std::uint64_t>(entity.y));
        // try_emplace keeps the entity already there, and the map holds pointers into data, which
        // must stay unchanged while this function runs.
        entity_at.try_emplace(index, &entity);
    }

    // One compound per placed cell makes this tree far larger than the model: it is measured
    // the way the reader counts before anything is built, and refused past the reader's limit.
    nbt::List palette = palette_to_nbt(data.palette);
    // kRootCost includes the lengths of the five root names, 11 + 4 + 7 + 6 + 8, but not the
    // palette's contents, which are added here.
    std::uint64_t cost = kRootCost + tree_cost(palette);
    const auto too_large = [] {
        return std::unexpected(fail("schematic is too large to convert safely"));
    };
    std::uint64_t placed = 0;
    for (std::uint32_t state : data.blocks) {
        if (!written(state)) continue;
        ++placed;
        cost += kBlockElementCost;
        // Testing inside the loop ends the count at the first cell past the limit.
        if (cost > nbt::kMaxTreeBytes) return too_large();
    }
    // An entity on an air cell is never written, so it costs nothing; blocks may also be shorter
    // than the grid, hence the size test.
    for (const auto& [index, entity] : entity_at) {
        if (index < data.blocks.size() && written(data.blocks[index]))
            cost += kNbtEntryCost + tree_cost(entity->nbt);
    }
    std::vector<nbt::Value> entities;
    entities.reserve(data.entities.size());
    for (const SchematicEntity& entity : data.entities) {
        // Entities are measured from their finished elements, so they are built during the count
        // and moved into the root later.
        entities.emplace_back(structure_entity_element(entity));
        cost += sizeof(nbt::Value) + tree_cost(entities.back());
        if (cost > nbt::kMaxTreeBytes) break;
    }
    // Catches the excess from block entities, which their loop doesn't test, as well as the early
    // break above.
    if (cost > nbt::kMaxTreeBytes) return too_large();

    std::vector<nbt::Value> blocks;
    blocks.reserve(placed);
    // These follow index step by step, which avoids dividing it back into coordinates.
    std::uint32_t x = 0, y = 0, z = 0;
    for (std::size_t index = 0; index < data.blocks.size(); ++index) {
        const std::uint32_t state = data.blocks[index];
        if (written(state)) {
            nbt::Compound block;
            block.entries.reserve(3);
            block.add("pos", int_triple(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
                                        static_cast<std::int32_t>(z)));
            block.add("state", static_cast<std::int32_t>(state));
            // The map uses the same cell index as this loop, so index finds the entity directly.
            if (auto entity = entity_at.find(index); entity != entity_at.end())
                block.add("nbt", entity->second->nbt);
            blocks.emplace_back(std::move(block));
        }
        // Cell order: x fastest, then z, then y.
        if (++x == data.width) {
            x = 0;
            // With width 2 and length 3, index 5 is x=1, y=0, z=2; both counters then wrap and
            // index 6 becomes x=0, y=1, z=0.
            if (++z == data.length) {
                z = 0;
                ++y;
            }
        }
    }

    nbt::Compound root;
    // kRootCost counts exactly these five entries and their names, so a change here needs the same
    // change there.
    root.add("DataVersion", data.data_version);
    root.add("size", int_triple(static_cast<std::int32_t>(data.width),
                                static_cast<std::int32_t>(data.height),
                                static_cast<std::int32_t>(data.length)));
    root.add("palette", std::move(palette));
    // The element kind is given explicitly, so a List with no blocks still says that it is one of
    // compounds.
    root.add("blocks", nbt::List{nbt::Kind::Compound, std::move(blocks)});
    root.add("entities", nbt::List{nbt::Kind::Compound, std::move(entities)});
    return root;
}

}  // namespace vexora
