// One small build, written here by hand in each of the four formats, converted there and back
// for every ordered pair and once around all four: the cells, the block entities, the entities
// and the data version must come back. The states are all in the legacy table so that the
// classic format can hold them; one state outside it is checked against the id-0 rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "nbt/gunzip.hpp"
#include "nbt/gzip.hpp"
#include "nbt/tree_reader.hpp"
#include "nbt/writer.hpp"
#include "ordering/stable_sort.hpp"
#include "vexora-core/schematic_convert/schematic_convert.hpp"
#include "vexora-core/schematic_convert/schematic_formats_io.hpp"

namespace vexora {
namespace {

using nbt::Compound;
using nbt::Kind;
using nbt::List;
using nbt::Value;

// The three sides all differ, so swapped axes show up in the size comparison as well as in the
// cells. The build has 6 x 5 x 4 = 120 cells.
constexpr std::int32_t kWidth = 6, kHeight = 5, kLength = 4;
// The structure, Sponge and litematic sources carry this version. The classic source has no such
// field, so the tests expect kDefaultDataVersion wherever a classic file was involved.
constexpr std::int32_t kSourceVersion = 3465;

// A state of the build with the classic code the legacy table gives it.
struct Code {
    std::string_view text;
    std::uint8_t id, data;
};
// The position in this array is the state's number: entry i belongs to the State enumerator with
// value i. It also becomes the palette index in the source files, so a new entry must go in at the
// same place in both.
constexpr std::array<Code, 13> kStates{{
    {"minecraft:air", 0, 0},
    {"minecraft:stone", 1, 0},
    {"minecraft:granite", 1, 1},
    {"minecraft:oak_planks", 5, 0},
    {"minecraft:oak_log[axis=x]", 17, 4},
    {"minecraft:oak_log[axis=z]", 17, 8},
    {"minecraft:red_wool", 35, 14},
    {"minecraft:glass", 20, 0},
    {"minecraft:oak_stairs[facing=north,half=bottom,shape=straight]", 53, 3},
    {"minecraft:chest[facing=north,type=single]", 54, 2},
    {"minecraft:chest[facing=south,type=single]", 54, 3},
    {"minecraft:oak_sign[rotation=4]", 63, 4},
    // Stored with its properties out of name order, as the table lists them.
    {"minecraft:oak_door[hinge=left,half=upper,powered=false,facing=east,open=false]", 64, 8},
}};

// The order must follow kStates and kModernStates, since these values index both arrays. For
// example kSign is 11, and entry 11 of either one is the sign with code 63:4. The enum is unscoped
// so that a value converts to an index without a cast.
enum State : std::uint32_t {
    kAir,
    kStone,
    kGranite,
    kPlanks,
    kLogX,
    kLogZ,
    kWool,
    kGlass,
    kStairs,
    kChestN,
    kChestS,
    kSign,
    kDoor
};

// Floor, walls with a door, logs and wool, a glass band and a roof of stairs.
std::uint32_t cell_state(std::int32_t x, std::int32_t y, std::int32_t z) {
    // True for the outer ring of a layer: 16 of its 24 cells, which leaves an inner space of 4 x
    // 2.
    const bool edge = x == 0 || x == kWidth - 1 || z == 0 || z == kLength - 1;
    switch (y) {
        case 0:
            // The diagonal gives four granite cells, from (0, 0) to (3, 3). Granite and stone
            // share id 1 and differ only in data, so a lost data array shows up in the floor.
            return x == z ? kGranite : kStone;
        case 1:
            // These three cells must stay in step with the positions in block_entities(), or the
            // block entities would sit on the wrong blocks. They are all off the outer ring, so
            // without these checks they would be air.
            if (x == 1 && z == 1) return kChestN;
            if (x == 2 && z == 1) return kChestS;
            if (x == 3 && z == 2) return kSign;
            return edge ? kPlanks : kAir;
        case 2:
            // The door must be tested first: (5, 2) lies on the outer ring and would otherwise
            // fall through to wool. In the same way z == 0 is tested before x == 0, so the corner
            // (0, 0) gets the log along x.
            if (x == 5 && z == 2) return kDoor;
            if (z == 0) return kLogX;
            if (x == 0) return kLogZ;
            return edge ? kWool : kAir;
        case 3:
            return edge ? kGlass : kAir;
        default:
            return kStairs;
    }
}

// An empty vector goes to empty_of, so the list still states the kind of its elements.
List list_of(Kind kind, std::vector<Value> values) {
    return values.empty() ? List::empty_of(kind) : List::of(kind, std::move(values));
}

// The argument types choose the tags: an int8_t is stored as a Byte, where a plain int would make
// an Int and no longer compare equal.
Compound item(std::int8_t slot, std::string id, std::int8_t count) {
    Compound c;
    c.add("Slot", slot);
    c.add("id", std::move(id));
    c.add("Count", count);
    return c;
}

// The game data of a block entity, without any position.
struct BlockEntityFixture {
    // The position is kept apart from the data because each format puts it elsewhere: as x, y and
    // z keys, as a "Pos" array, or only in the entry of the block it belongs to.
    std::int32_t x, y, z;
    Compound data;
};

// The data is varied on purpose of coverage: nested lists and compounds, text with quotes in it,
// and Byte and Int tags. A converter that flattens or retypes a tag makes the comparison fail.
std::vector<BlockEntityFixture> block_entities() {
    Compound first;
    first.add("id", std::string("minecraft:chest"));
    first.add("Items", List::of(Kind::Compound, {item(0, "minecraft:oak_log", 12)}));
    Compound second;
    second.add("id", std::string("minecraft:chest"));
    second.add("CustomName", std::string(R"({"text":"Loot"})"));
    Compound tagged = item(4, "minecraft:stick", 64);
    Compound tag;
    tag.add("Damage", std::int32_t{0});
    tagged.add("tag", std::move(tag));
    second.add("Items",
               List::of(Kind::Compound, {item(3, "minecraft:diamond", 2), std::move(tagged)}));
    Compound sign;
    sign.add("id", std::string("minecraft:sign"));
    Compound text;
    text.add("messages", List::of(Kind::String, {std::string(R"("Welcome")"), std::string(R"("")"),
                                                 std::string(R"("")"), std::string(R"("")")}));
    sign.add("front_text", std::move(text));
    sign.add("is_waxed", std::int8_t{0});
    return {{1, 1, 1, std::move(first)}, {2, 1, 1, std::move(second)}, {3, 1, 2, std::move(sign)}};
}

struct EntityFixture {
    std::string id;
    std::array<double, 3> pos;
    Compound data;  // without "id" or "Pos"
};

// The order of this list counts, because the tests match entities by index and not by position.
std::vector<EntityFixture> entities() {
    Compound stand;
    stand.add("Rotation", List::of(Kind::Float, {nbt::Float::of(90.0F), nbt::Float::of(0.0F)}));
    stand.add("ShowArms", std::int8_t{1});
    stand.add("UUID", nbt::IntArray{11, -22, 33, -44});
    Compound frame;
    frame.add("Facing", std::int8_t{5});
    frame.add("Item", item(0, "minecraft:clock", 1));
    // These are plain data to a converter and must arrive unchanged, although they look like a
    // position. They equal the litematic region's position (100, 64, -20) plus the frame's cell
    // (0, 2, 1).
    frame.add("TileX", std::int32_t{100});
    frame.add("TileY", std::int32_t{66});
    frame.add("TileZ", std::int32_t{-19});
    // The fractions are exact in binary, for instance 0.96875 is 31/32, so positions can be
    // compared with == and need no tolerance.
    return {{"minecraft:armor_stand", {2.5, 1.0, 2.5}, std::move(stand)},
            {"minecraft:item_frame", {0.96875, 2.5, 1.5}, std::move(frame)}};
}

Value doubles(const std::array<double, 3>& p) {
    return List::of(Kind::Double,
                    {nbt::Double::of(p[0]), nbt::Double::of(p[1]), nbt::Double::of(p[2])});
}

// The entity as classic and litematic files keep it: its data with "id" and "Pos" beside it.
Compound plain_entity_tree(const EntityFixture& e) {
    Compound c;
    c.add("id", e.id);
    c.add("Pos", doubles(e.pos));
    // The entries are copied one by one after "id" and "Pos", so all of them end up in one flat
    // compound.
    for (const auto& entry : e.data.entries) c.add(entry.name, entry.value);
    return c;
}

Compound tile_tree(const BlockEntityFixture& b) {
    // Works on a copy, as the fixture's data has to stay free of position keys. The "id" is
    // already part of that data.
    Compound c = b.data;
    c.add("x", b.x);
    c.add("y", b.y);
    c.add("z", b.z);
    return c;
}

// Builds the palette entry by hand instead of calling the library's own palette writer, so the
// source files don't depend on the code under test. A state without properties gets no
// "Properties" key.
Compound palette_entry(const BlockState& state) {
    Compound entry;
    entry.add("Name", state.name);
    if (!state.properties.empty()) {
        Compound properties;
        for (const auto& [k, v] : state.properties) properties.add(k, v);
        entry.add("Properties", std::move(properties));
    }
    return entry;
}

// This fixes the cell order for all the arrays: x runs fastest, then z, then y. A cell's index is
// x + 6 * (z + 4 * y), so the chest at (1, 1, 1) is number 1 + 6 * (1 + 4) = 31.
template <class F>
void each_cell(F&& f) {
    for (std::int32_t y = 0; y < kHeight; ++y)
        for (std::int32_t z = 0; z < kLength; ++z)
            for (std::int32_t x = 0; x < kWidth; ++x) f(x, y, z);
}

// The structure file lists every cell, air included, as the game writes it.
Compound structure_file() {
    Compound root;
    root.add("DataVersion", kSourceVersion);
    root.add("size", List::of(Kind::Int, {kWidth, kHeight, kLength}));
    std::vector<Value> palette;
    // The palette is written in table order, so the value from cell_state can serve as the "state"
    // index below without any mapping.
    for (const Code& code : kStates)
        palette.emplace_back(palette_entry(parse_block_state(code.text)));
    root.add("palette", List::of(Kind::Compound, std::move(palette)));
    const auto fixtures = block_entities();
    std::vector<Value> blocks;
    each_cell([&](std::int32_t x, std::int32_t y, std::int32_t z) {
        Compound block;
        block.add("pos", List::of(Kind::Int, {x, y, z}));
        block.add("state", static_cast<std::int32_t>(cell_state(x, y, z)));
        // Only three of the 120 blocks get an "nbt" field. It holds no coordinates, so the reader
        // has to take the position from the "pos" of the block around it.
        for (const auto& b : fixtures)
            if (b.x == x && b.y == y && b.z == z) block.add("nbt", b.data);
        blocks.emplace_back(std::move(block));
    });
    root.add("blocks", List::of(Kind::Compound, std::move(blocks)));
    std::vector<Value> list;
    for (const auto& e : entities()) {
        Compound data = e.data;
        // In this layout the id goes inside the nested data, while the position stays outside it
        // in "pos".
        data.add("id", e.id);
        Compound element;
        element.add("pos", doubles(e.pos));
        // The cast cuts toward zero, which equals rounding down because no fixture position is
        // negative: (0.96875, 2.5, 1.5) becomes (0, 2, 1).
        element.add("blockPos", List::of(Kind::Int, {static_cast<std::int32_t>(e.pos[0]),
                                                     static_cast<std::int32_t>(e.pos[1]),
                                                     static_cast<std::int32_t>(e.pos[2])}));
        element.add("nbt", std::move(data));
        list.emplace_back(std::move(element));
    }
    root.add("entities", list_of(Kind::Compound, std::move(list)));
    return root;
}

// The views point at string literals, so they stay valid after the function returns.
std::vector<std::string_view> texts_of(const std::array<Code, 13>& states) {
    std::vector<std::string_view> texts;
    for (const Code& code : states) texts.push_back(code.text);
    return texts;
}

// Version 3 with the "Schematic" wrapper, an offset that is not applied and the block entity
// data nested under "Data". Fewer than 128 states: one varint byte a cell.
Compound sponge_file(const std::vector<std::string_view>& states) {
    // The list of states must follow the order of State and have all 13 of them, because the cells
    // are written as State values whatever texts the caller passes. This lets the modern house
    // reuse the same geometry.
    Compound blocks;
    Compound palette;
    // This palette runs the other way round from the structure file's: the state text is the key
    // and the index is the value.
    for (std::size_t i = 0; i < states.size(); ++i)
        palette.add(std::string(states[i]), static_cast<std::int32_t>(i));
    blocks.add("Palette", std::move(palette));
    nbt::ByteArray data;
    each_cell([&](std::int32_t x, std::int32_t y, std::int32_t z) {
        data.push_back(static_cast<std::int8_t>(cell_state(x, y, z)));
    });
    blocks.add("Data", std::move(data));
    std::vector<Value> tiles;
    for (const auto& b : block_entities()) {
        Compound element;
        element.add("Pos", nbt::IntArray{b.x, b.y, b.z});
        // The id is lifted out to "Id" and then erased from the nested copy, so it is stored once.
        // It is read from the fixture, which the erase doesn't touch.
        element.add("Id", *b.data.find("id")->string());
        Compound nested = b.data;
        nested.erase("id");
        element.add("Data", std::move(nested));
        tiles.emplace_back(std::move(element));
    }
    blocks.add("BlockEntities", List::of(Kind::Compound, std::move(tiles)));

    Compound schematic;
    schematic.add("Version", std::int32_t{3});
    schematic.add("DataVersion", kSourceVersion);
    // The braces make a Short tag out of an int32_t constant. This compiles only because the value
    // is known at compile time and fits.
    schematic.add("Width", std::int16_t{kWidth});
    schematic.add("Height", std::int16_t{kHeight});
    schematic.add("Length", std::int16_t{kLength});
    // Applying this offset would be noticed: the chest at (1, 1, 1) would move to (-2, 1, 8),
    // outside the build.
    schematic.add("Offset", nbt::IntArray{-3, 0, 7});
    schematic.add("Blocks", std::move(blocks));
    std::vector<Value> list;
    for (const auto& e : entities()) {
        Compound element;
        element.add("Pos", doubles(e.pos));
        element.add("Id", e.id);
        element.add("Data", e.data);
        list.emplace_back(std::move(element));
    }
    schematic.add("Entities", List::of(Kind::Compound, std::move(list)));
    Compound root;
    root.add("Schematic", std::move(schematic));
    return root;
}

// The packed array bit by bit, independently of the codec under test: b = 4 for 13 states.
nbt::LongArray pack_bit_by_bit(const std::vector<std::uint32_t>& values, unsigned bits) {
    // Rounds up to whole 64-bit words: 120 cells of 4 bits are 480 bits, and (480 + 63) / 64 gives
    // 8 words, the last one half used.
    std::vector<std::uint64_t> words((values.size() * bits + 63) / 64, 0);
    for (std::size_t i = 0; i < values.size(); ++i)
        for (unsigned bit = 0; bit < bits; ++bit)
            if ((values[i] >> bit) & 1U) {
                // Bits are numbered from the lowest bit of the first word. Cell 17 at 4 bits
                // starts at bit 68, which is bit 4 of word 1. Going bit by bit also handles a
                // value that crosses from one word into the next.
                const std::size_t at = i * bits + bit;
                words[at / 64] |= std::uint64_t{1} << (at % 64);
            }
    nbt::LongArray out;
    // The cast keeps the bit pattern; a word with its top bit set simply becomes a negative Long.
    for (auto w : words) out.push_back(static_cast<std::int64_t>(w));
    return out;
}

Compound xyz(std::int32_t x, std::int32_t y, std::int32_t z) {
    Compound c;
    c.add("x", x);
    c.add("y", y);
    c.add("z", z);
    return c;
}

// One region, at a position away from the origin that the reader must not apply.
Compound litematic_file(const std::vector<std::string_view>& states,
                        const std::vector<std::uint32_t>& cells) {
    Compound region;
    // Block entities and entities are written relative to the region. If this position were added,
    // the chest at (1, 1, 1) would turn up at (101, 65, -19).
    region.add("Position", xyz(100, 64, -20));
    region.add("Size", xyz(kWidth, kHeight, kLength));
    std::vector<Value> palette;
    for (auto text : states) palette.emplace_back(palette_entry(parse_block_state(text)));
    region.add("BlockStatePalette", List::of(Kind::Compound, std::move(palette)));
    // Finds the smallest width that can number all states, but never below 2 bits. For 13 states,
    // 4 and 8 are too few and 16 is enough, so it stops at 4 bits; a fourteenth state doesn't
    // change that.
    unsigned bits = 2;
    while ((std::size_t{1} << bits) < states.size()) ++bits;
    // The width is not stored in the region, so the reader has to derive the same number from the
    // palette size.
    region.add("BlockStates", pack_bit_by_bit(cells, bits));
    std::vector<Value> tiles;
    for (const auto& b : block_entities()) tiles.emplace_back(tile_tree(b));
    region.add("TileEntities", List::of(Kind::Compound, std::move(tiles)));
    std::vector<Value> list;
    for (const auto& e : entities()) list.emplace_back(plain_entity_tree(e));
    region.add("Entities", List::of(Kind::Compound, std::move(list)));
    region.add("PendingBlockTicks", List::empty_of(Kind::Compound));

    Compound regions;
    regions.add("House", std::move(region));
    Compound metadata;
    metadata.add("Name", std::string("House"));
    metadata.add("Author", std::string("builder"));
    Compound root;
    root.add("MinecraftDataVersion", kSourceVersion);
    root.add("Version", std::int32_t{6});
    root.add("Metadata", std::move(metadata));
    root.add("Regions", std::move(regions));
    return root;
}

// Returns the expected State value of each cell in each_cell order, so tests can use a cell's
// index in this vector and in a decoded file alike.
std::vector<std::uint32_t> build_cells() {
    std::vector<std::uint32_t> cells;
    each_cell([&](std::int32_t x, std::int32_t y, std::int32_t z) {
        cells.push_back(cell_state(x, y, z));
    });
    return cells;
}

// The plain build. The other overload takes states and cells, so that a test can add a state and
// change a cell.
Compound litematic_file() {
    std::vector<std::string_view> states;
    for (const Code& code : kStates) states.push_back(code.text);
    return litematic_file(states, build_cells());
}

Compound classic_file() {
    nbt::ByteArray ids, data;
    each_cell([&](std::int32_t x, std::int32_t y, std::int32_t z) {
        // Classic files have no palette, so the state number is replaced by its id and data pair
        // from the table, held in two arrays with one byte per cell each.
        const Code& code = kStates[cell_state(x, y, z)];
        ids.push_back(static_cast<std::int8_t>(code.id));
        data.push_back(static_cast<std::int8_t>(code.data));
    });
    // No data version is written here, which is why a classic source is expected to read as
    // kDefaultDataVersion.
    Compound root;
    root.add("Width", std::int16_t{kWidth});
    root.add("Height", std::int16_t{kHeight});
    root.add("Length", std::int16_t{kLength});
    root.add("Materials", std::string("Alpha"));
    root.add("Blocks", std::move(ids));
    root.add("Data", std::move(data));
    std::vector<Value> tiles;
    for (const auto& b : block_entities()) tiles.emplace_back(tile_tree(b));
    root.add("TileEntities", List::of(Kind::Compound, std::move(tiles)));
    std::vector<Value> list;
    for (const auto& e : entities()) list.emplace_back(plain_entity_tree(e));
    root.add("Entities", List::of(Kind::Compound, std::move(list)));
    return root;
}

std::string file_bytes(const Compound& root) {
    // EXPECT is used because ASSERT returns without a value and can't be used in a function that
    // returns a string.
    auto raw = nbt::write_tree("", root);
    EXPECT_TRUE(raw) << raw.error();
    auto packed = nbt::gzip(*raw);
    EXPECT_TRUE(packed) << packed.error();
    return *packed;
}

// These strings select both the builder in source_file and the reader in parse, and they go to the
// converter unchanged as format names.
const std::vector<std::string_view> kFormats = {"nbt", "schem", "litematic", "schematic"};

std::string source_file(std::string_view format) {
    if (format == "nbt") return file_bytes(structure_file());
    if (format == "schem") return file_bytes(sponge_file(texts_of(kStates)));
    if (format == "litematic") return file_bytes(litematic_file());
    // Any name other than the three above ends up here, as it does in parse, so the two functions
    // must keep the same fallback.
    return file_bytes(classic_file());
}

// Unpacks, builds the tree and calls the format's own reader, so a test can look at the data
// between two conversions. Errors from the NBT layer are wrapped as CoreError, which gives callers
// one kind of result to check.
CoreResult<SchematicData> parse(std::string_view bytes, std::string_view format) {
    auto raw = nbt::gunzip(bytes, std::size_t{1} << 30);
    if (!raw) return std::unexpected(CoreError::other(raw.error()));
    auto tree = nbt::read_tree(*raw);
    if (!tree) return std::unexpected(CoreError::other(tree.error()));
    if (format == "nbt") return read_structure_nbt(tree->compound);
    if (format == "schem") return read_sponge_schem(tree->compound);
    if (format == "litematic") return read_litematic(tree->compound);
    return read_classic_schematic(tree->compound);
}

CoreResult<std::string> convert(std::string_view bytes, std::string_view from,
                                std::string_view to) {
    return convert_schematic_bytes(bytes, from, to, {}, {});
}

// The data with the keys each format adds for positions and ids set aside; key order is not
// significant.
Compound without(Compound data, std::initializer_list<std::string_view> keys) {
    // The compound is taken by value, so erasing and sorting leave the caller's data alone. Only
    // the top level is sorted; compounds nested inside keep the order they have.
    for (auto key : keys) data.erase(key);
    ordering::stable_sort(data.entries,
                          [](const nbt::Entry& a, const nbt::Entry& b) { return a.name < b.name; });
    return data;
}

// Cells are compared as texts because two formats may number the same states differently. Since
// block_state_text sorts the properties, their order in a file doesn't matter either.
std::vector<std::string> cell_texts(const SchematicData& data) {
    std::vector<std::string> texts;
    texts.reserve(data.blocks.size());
    // An index past the palette becomes a marker text, so a bad cell appears as a readable
    // mismatch instead of reading outside the vector.
    for (auto index : data.blocks)
        texts.push_back(index < data.palette.size() ? block_state_text(data.palette[index])
                                                    : "<out of palette>");
    return texts;
}

// The version is passed in separately because it can't be taken from `want`: a trip through the
// classic format changes it while the rest must stay equal.
void expect_same_build(const SchematicData& got, const SchematicData& want,
                       std::int32_t data_version) {
    EXPECT_EQ(std::tie(got.width, got.height, got.length),
              std::tie(want.width, want.height, want.length));
    EXPECT_EQ(cell_texts(got), cell_texts(want));
    EXPECT_EQ(got.data_version, data_version);

    const auto block_entity_keys = [](const SchematicData& data) {
        std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t, Compound>> keyed;
        // Position keys are removed from the data, as only some layouts keep them there. The
        // position is still compared, through the first three members of the tuple.
        for (const auto& b : data.block_entities)
            keyed.emplace_back(b.x, b.y, b.z, without(b.nbt, {"Pos", "x", "y", "z"}));
        // Formats may list block entities in different orders, so both sides are sorted by
        // position first. The comparison leaves out the compound, which is enough because no two
        // fixtures share a cell.
        ordering::stable_sort(keyed, [](const auto& a, const auto& b) {
            return std::tie(std::get<0>(a), std::get<1>(a), std::get<2>(a)) <
                   std::tie(std::get<0>(b), std::get<1>(b), std::get<2>(b));
        });
        return keyed;
    };
    EXPECT_EQ(block_entity_keys(got), block_entity_keys(want));

    // The sizes must match before the loop, which indexes both vectors with one counter. On
    // failure this leaves only the helper, and the calling test carries on.
    ASSERT_EQ(got.entities.size(), want.entities.size());
    for (std::size_t i = 0; i < got.entities.size(); ++i) {
        EXPECT_EQ(got.entities[i].id, want.entities[i].id) << i;
        EXPECT_EQ(got.entities[i].pos, want.entities[i].pos) << i;
        // The id is compared on its own above, so both spellings are left out of the data here.
        EXPECT_EQ(without(got.entities[i].nbt, {"Pos", "id", "Id"}),
                  without(want.entities[i].nbt, {"Pos", "id", "Id"}))
            << i;
    }
}

// Each hand-made file reads as the build itself, so that a reader that loses something is
// caught here rather than hidden by comparing it with itself.
TEST(SchematicRoundTrip, EachSourceReadsAsTheBuild) {
    // The table texts are parsed and written again to bring their properties into sorted order.
    // The door, listed with "hinge" first, would otherwise never equal the text made from a
    // decoded file.
    std::vector<std::string> want_cells;
    for (auto index : build_cells())
        want_cells.push_back(block_state_text(parse_block_state(kStates[index].text)));
    for (auto format : kFormats) {
        SCOPED_TRACE(format);
        auto read = parse(source_file(format), format);
        ASSERT_TRUE(read) << read.error().message();
        EXPECT_EQ(std::tie(read->width, read->height, read->length),
                  std::tie(kWidth, kHeight, kLength));
        EXPECT_EQ(cell_texts(*read), want_cells);
        EXPECT_EQ(read->data_version, format == "schematic" ? kDefaultDataVersion : kSourceVersion);
        // Both counts are asserted first, as the loops below index the entities and would not
        // notice an extra block entity.
        ASSERT_EQ(read->block_entities.size(), 3U);
        ASSERT_EQ(read->entities.size(), 2U);
        const auto fixtures = entities();
        for (std::size_t i = 0; i < fixtures.size(); ++i) {
            EXPECT_EQ(read->entities[i].id, fixtures[i].id);
            EXPECT_EQ(read->entities[i].pos, fixtures[i].pos);
            EXPECT_EQ(without(read->entities[i].nbt, {"Pos", "id", "Id"}),
                      without(fixtures[i].data, {}));
        }
        // The block entities sit on their cells, no offset applied, and keep their data (which
        // the Sponge layout nests under "Data", its id beside it as "Id").
        for (const auto& fixture : block_entities()) {
            // Looked up by position instead of index, so the order in which a reader lists the
            // block entities is left open.
            const auto found =
                std::find_if(read->block_entities.begin(), read->block_entities.end(),
                             [&](const SchematicBlockEntity& b) {
                                 return b.x == fixture.x && b.y == fixture.y && b.z == fixture.z;
                             });
            ASSERT_NE(found, read->block_entities.end()) << fixture.x << fixture.y << fixture.z;
            Compound data = without(found->nbt, {"Pos", "x", "y", "z"});
            // The Sponge reader's result keeps its nesting, so it is flattened here to the shape
            // of the fixture before the two are compared.
            if (format == "schem") {
                const Value* nested = data.find("Data");
                ASSERT_NE(nested, nullptr);
                // `flat` must be a copy: `nested` points into `data`, which is replaced two lines
                // further on. The "Id" is likewise read before `data` is overwritten.
                Compound flat = *nested->compound();
                flat.add("id", *data.find("Id")->string());
                data = std::move(flat);
            }
            // Without any keys to remove, the helper only sorts, which brings both sides into the
            // same key order.
            EXPECT_EQ(without(data, {}), without(fixture.data, {}));
        }
    }
}

TEST(SchematicRoundTrip, EveryOrderedPairThereAndBack) {
    for (auto from : kFormats) {
        const std::string source = source_file(from);
        // The source as its own reader sees it is the yardstick for both directions. That reading
        // is itself checked against the fixtures in EachSourceReadsAsTheBuild.
        auto reference = parse(source, from);
        ASSERT_TRUE(reference) << reference.error().message();
        for (auto to : kFormats) {
            // Skipping equal names leaves 4 x 3 = 12 pairs.
            if (from == to) continue;
            SCOPED_TRACE(std::string(from) + " -> " + std::string(to));
            // One classic file on either end is enough to lose the source's version. From "nbt" to
            // "schematic" the middle file already reads as the default, and the way back passes
            // that default on.
            const bool classic = from == "schematic" || to == "schematic";
            const std::int32_t version = classic ? kDefaultDataVersion : kSourceVersion;

            auto there = convert(source, from, to);
            ASSERT_TRUE(there) << there.error().message();
            auto middle = parse(*there, to);
            ASSERT_TRUE(middle) << middle.error().message();
            expect_same_build(*middle, *reference, version);

            // The second conversion starts from the output of the first, so what was lost on the
            // way out can't be put back from the source.
            auto back = convert(*there, to, from);
            ASSERT_TRUE(back) << back.error().message();
            auto end = parse(*back, from);
            ASSERT_TRUE(end) << end.error().message();
            // The end is compared with the reference and not with the middle, so a loss in the
            // first step can't pass by being repeated.
            expect_same_build(*end, *reference, version);
        }
    }
}

TEST(SchematicRoundTrip, AroundAllFourFormats) {
    const std::string source = source_file("nbt");
    auto reference = parse(source, "nbt");
    ASSERT_TRUE(reference) << reference.error().message();
    const std::vector<std::string_view> path = {"nbt", "schem", "litematic", "schematic", "nbt"};
    std::string bytes = source;
    for (std::size_t i = 1; i < path.size(); ++i) {
        SCOPED_TRACE(std::string(path[i - 1]) + " -> " + std::string(path[i]));
        auto next = convert(bytes, path[i - 1], path[i]);
        ASSERT_TRUE(next) << next.error().message();
        // Each step feeds on the previous step's output, so small losses would add up along the
        // path. Every step is still compared with the first reading, and the trace names the step
        // that failed.
        bytes = std::move(*next);
        auto step = parse(bytes, path[i]);
        ASSERT_TRUE(step) << step.error().message();
        // Step 3 writes the classic file. Steps 1 and 2 still have the source's version; step 3
        // and the return to "nbt" in step 4 have the default.
        const bool after_classic = i >= 3;
        expect_same_build(*step, *reference, after_classic ? kDefaultDataVersion : kSourceVersion);
    }
}

// A state the legacy table lacks is written as id 0, data 0 and comes back as air; its block
// entity still travels.
TEST(SchematicRoundTrip, StateOutsideTheLegacyTableBecomesAir) {
    std::vector<std::string_view> states;
    for (const Code& code : kStates) states.push_back(code.text);
    // Added at the end, as index 13, so the State values already in the cells keep their meaning.
    states.push_back("minecraft:cherry_planks");
    std::vector<std::uint32_t> cells = build_cells();
    // Follows the order of each_cell: 0 + 6 * (1 + 4 * 0) = 6.
    const std::size_t at = 0 + kWidth * (1 + kLength * 0);  // (0, 0, 1): stone on the floor
    // Guards the fixture: if the floor pattern changed, the test would otherwise replace some
    // other state without notice.
    ASSERT_EQ(cells[at], kStone);
    cells[at] = static_cast<std::uint32_t>(states.size() - 1);

    auto there = convert(file_bytes(litematic_file(states, cells)), "litematic", "schematic");
    ASSERT_TRUE(there) << there.error().message();
    auto back = convert(*there, "schematic", "litematic");
    ASSERT_TRUE(back) << back.error().message();
    auto end = parse(*back, "litematic");
    ASSERT_TRUE(end) << end.error().message();
    const auto texts = cell_texts(*end);
    EXPECT_EQ(texts[at], "minecraft:air");
    auto expected = cell_texts(*parse(source_file("litematic"), "litematic"));
    // Starts from the untouched build and changes this one cell, so the comparison also proves
    // that the unknown state did not disturb its neighbours.
    expected[at] = "minecraft:air";
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(end->block_entities.size(), 3U);
}

// The same house as the game writes it today: waterlogging, stair shapes, wall heights and
// connections the legacy game never had. Each state keeps its block and the legacy code of its
// nearest table state.
constexpr std::array<Code, 13> kModernStates{{
    {"minecraft:air", 0, 0},
    {"minecraft:stone", 1, 0},
    {"minecraft:cobblestone_wall[east=tall,north=none,south=low,up=true,waterlogged=false,"
     "west=none]",
     139, 0},
    {"minecraft:oak_trapdoor[facing=west,half=bottom,open=false,powered=false,waterlogged=true]",
     96, 2},
    {"minecraft:oak_log[axis=x]", 17, 4},
    {"minecraft:oak_leaves[distance=3,persistent=true,waterlogged=false]", 18, 4},
    {"minecraft:red_wool", 35, 14},
    {"minecraft:glass_pane[east=true,north=false,south=false,waterlogged=false,west=true]", 102, 0},
    {"minecraft:oak_stairs[facing=north,half=bottom,shape=outer_right,waterlogged=true]", 53, 3},
    {"minecraft:chest[facing=north,type=single,waterlogged=false]", 54, 2},
    {"minecraft:chest[facing=south,type=right,waterlogged=false]", 54, 3},
    {"minecraft:oak_sign[rotation=4,waterlogged=false]", 63, 4},
    {"minecraft:oak_door[facing=east,half=upper,hinge=right,open=false,powered=false]", 64, 9},
}};

// The states differ from kStates, but cell_state still places them by number: a wall stands where
// granite was, a trapdoor for planks, leaves for the log along z and panes for glass.
TEST(SchematicRoundTrip, ModernHouseKeepsEveryBlockInTheClassicFormat) {
    auto there = convert(file_bytes(sponge_file(texts_of(kModernStates))), "schem", "schematic");
    ASSERT_TRUE(there) << there.error().message();
    auto raw = nbt::gunzip(*there, std::size_t{1} << 30);
    ASSERT_TRUE(raw) << raw.error();
    auto tree = nbt::read_tree(*raw);
    ASSERT_TRUE(tree) << tree.error();
    // The arrays are taken from the raw tree and not through the classic reader, so the bytes
    // written are checked themselves. Both references point into `tree`, which has to stay alive
    // until the loop ends.
    const auto& ids = *tree->compound.find("Blocks")->get<nbt::ByteArray>();
    const auto& data = *tree->compound.find("Data")->get<nbt::ByteArray>();

    const auto cells = build_cells();
    // One id for each of the 120 cells; the loop relies on it when it indexes both vectors.
    ASSERT_EQ(ids.size(), cells.size());
    std::size_t solid = 0, kept = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Code& want = kModernStates[cells[i]];
        SCOPED_TRACE(want.text);
        // NBT bytes are signed, so the wall's id 139 is stored as -117 and must be cast back
        // before comparing. The data values need no cast, since the largest in the table is 14.
        EXPECT_EQ(static_cast<std::uint8_t>(ids[i]), want.id);
        EXPECT_EQ(data[i], want.data);
        // Air is meant to have id 0, so it is left out of both counts. For any other cell an id of
        // 0 means the block was lost.
        if (cells[i] == kAir) continue;
        ++solid;
        if (ids[i] != 0) ++kept;
    }
    // States the purpose of the test as one total: every cell that held a block still holds one,
    // whatever its exact code.
    EXPECT_EQ(kept, solid);
}

}  // namespace
}  // namespace vexora
