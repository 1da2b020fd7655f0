// Sponge schematics from trees built here by hand: both layouts, the palette with its gaps and
// repeated keys, the block varints, the unsigned 16-bit sizes, the refusals, and what the writer
// lays out, repeated palette texts and oversized builds included.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "schematic_trees.hpp"
#include "vexora-core/schematic_convert/schematic_formats_io.hpp"
#include "vexora-core/schematic_convert/sponge_varint.hpp"

namespace vexora {
namespace {

using namespace schematic_trees;

using nbt::Compound;
using nbt::Kind;
using nbt::List;
using nbt::Value;

nbt::ByteArray bytes(std::vector<int> values) {
    nbt::ByteArray out;
    for (int v : values) out.push_back(static_cast<std::int8_t>(v));
    return out;
}

Value doubles(double x, double y, double z) {
    return List{Kind::Double, std::vector<nbt::Double>{nbt::Double::of(x), nbt::Double::of(y),
                                                       nbt::Double::of(z)}};
}

// A 1 x 1 x N schematic without wrapper, sizes as Shorts.
Compound flat(Compound palette, nbt::ByteArray data, std::int16_t length = 1) {
    return compound({{"Width", std::int16_t{1}},
                     {"Height", std::int16_t{1}},
                     {"Length", length},
                     {"Palette", std::move(palette)},
                     {"BlockData", std::move(data)}});
}

std::vector<std::string> palette_texts(const SchematicData& data) {
    std::vector<std::string> texts;
    for (const auto& state : data.palette) texts.push_back(block_state_text(state));
    return texts;
}

TEST(SpongeFormat, BothLayoutsReadIntoEqualModels) {
    // A 2 x 1 x 2 build: stone, a chest at (1, 0, 0), dirt, air; one armour stand.
    const auto palette = [] {
        return compound({{"minecraft:stone", std::int32_t{0}},
                         {"minecraft:chest[facing=north,type=single]", std::int32_t{1}},
                         {"minecraft:dirt", std::int32_t{2}},
                         {"minecraft:air", std::int32_t{3}}});
    };
    const auto block_entities = [] {
        return List{
            Kind::Compound,
            std::vector<Value>{compound({{"Pos", nbt::IntArray{1, 0, 0}},
                                         {"Id", std::string("minecraft:chest")},
                                         {"Data", compound({{"Lock", std::string("")}})}})}};
    };
    const auto entities = [] {
        return List{
            Kind::Compound,
            std::vector<Value>{compound({{"Pos", doubles(0.5, 1.0, 1.5)},
                                         {"Id", std::string("minecraft:armor_stand")},
                                         {"Data", compound({{"Invisible", std::int8_t{1}}})}})}};
    };
    const Compound flat_layout = compound({{"Version", std::int32_t{2}},
                                           {"DataVersion", std::int32_t{3465}},
                                           {"Width", std::int16_t{2}},
                                           {"Height", std::int16_t{1}},
                                           {"Length", std::int16_t{2}},
                                           {"Palette", palette()},
                                           {"BlockData", bytes({0, 1, 2, 3})},
                                           {"BlockEntities", block_entities()},
                                           {"Entities", entities()}});
    const Compound wrapped_layout = compound(
        {{"Schematic", compound({{"Version", std::int32_t{3}},
                                 {"DataVersion", std::int32_t{3465}},
                                 {"Width", std::int16_t{2}},
                                 {"Height", std::int16_t{1}},
                                 {"Length", std::int16_t{2}},
                                 {"Blocks", compound({{"Palette", palette()},
                                                      {"Data", bytes({0, 1, 2, 3})},
                                                      {"BlockEntities", block_entities()}})},
                                 {"Entities", entities()}})}});

    auto a = read_sponge_schem(flat_layout);
    auto b = read_sponge_schem(wrapped_layout);
    ASSERT_TRUE(a) << a.error().message();
    ASSERT_TRUE(b) << b.error().message();
    EXPECT_EQ(std::vector<std::uint32_t>({a->width, a->height, a->length}),
              std::vector<std::uint32_t>({2, 1, 2}));
    EXPECT_EQ(a->data_version, 3465);
    EXPECT_EQ(cell_texts(*a), (std::vector<std::string>{"minecraft:stone",
                                                        "minecraft:chest[facing=north,type=single]",
                                                        "minecraft:dirt", "minecraft:air"}));
    ASSERT_EQ(a->block_entities.size(), 1u);
    EXPECT_EQ(a->block_entities[0].x, 1);
    ASSERT_EQ(a->entities.size(), 1u);
    EXPECT_EQ(a->entities[0].id, "minecraft:armor_stand");

    EXPECT_EQ(a->palette, b->palette);
    EXPECT_EQ(a->blocks, b->blocks);
    EXPECT_EQ(a->block_entities, b->block_entities);
    EXPECT_EQ(a->entities, b->entities);
    EXPECT_EQ(std::vector<std::uint32_t>({a->width, a->height, a->length}),
              std::vector<std::uint32_t>({b->width, b->height, b->length}));
    EXPECT_EQ(a->data_version, b->data_version);
}

TEST(SpongeFormat, PaletteSlots) {
    struct Case {
        const char* what;
        Compound palette;
        std::vector<std::string> expected;
    };
    std::vector<Case> cases;
    cases.push_back(
        {"gaps read as air",
         compound({{"minecraft:stone", std::int32_t{0}}, {"minecraft:dirt", std::int32_t{3}}}),
         {"minecraft:stone", "minecraft:air", "minecraft:air", "minecraft:dirt"}});
    cases.push_back(
        {"only index 0", compound({{"minecraft:stone", std::int32_t{0}}}), {"minecraft:stone"}});
    cases.push_back(
        {"only negative indices",
         compound({{"minecraft:stone", std::int32_t{-1}}, {"minecraft:dirt", std::int32_t{-7}}}),
         {"minecraft:air"}});
    cases.push_back({"state texts are parsed",
                     compound({{"minecraft:oak_log[axis=x]", std::int8_t{0}}}),
                     {"minecraft:oak_log[axis=x]"}});
    // A key given twice counts with its later value: slot 0 is left unnamed.
    cases.push_back({"repeated key, later counts",
                     compound({{"minecraft:stone", std::int32_t{0}},
                               {"minecraft:dirt", std::int32_t{1}},
                               {"minecraft:stone", std::int32_t{2}}}),
                     {"minecraft:air", "minecraft:dirt", "minecraft:stone"}});
    cases.push_back(
        {"an earlier bad value of a repeated key is not read",
         compound({{"minecraft:stone", std::string("x")}, {"minecraft:stone", std::int32_t{0}}}),
         {"minecraft:stone"}});
    for (auto& c : cases) {
        auto read = read_sponge_schem(flat(std::move(c.palette), bytes({0})));
        ASSERT_TRUE(read) << c.what << ": " << read.error().message();
        EXPECT_EQ(palette_texts(*read), c.expected) << c.what;
    }
}

TEST(SpongeFormat, HugeSparsePaletteKeepsItsStatesWithoutTheGaps) {
    // Two keys far apart: the cells keep their states, the unnamed slots share one air state.
    auto read = read_sponge_schem(flat(compound({{"minecraft:stone", std::int32_t{0}},
                                                 {"minecraft:dirt", std::int32_t{2'000'000'000}}}),
                                       bytes({0x80, 0xA8, 0xD6, 0xB9, 0x07, 0x00, 0x05}), 3));
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_LE(read->palette.size(), 3u);
    EXPECT_EQ(cell_texts(*read),
              (std::vector<std::string>{"minecraft:dirt", "minecraft:stone", "minecraft:air"}));
}

TEST(SpongeFormat, Refusals) {
    const auto stone = [] { return compound({{"minecraft:stone", std::int32_t{0}}}); };
    struct Case {
        Compound root;
        std::string message;
    };
    std::vector<Case> cases;
    cases.push_back({compound({{"Schematic", Compound{}}}),
                     "modpack error: schematic is missing numeric field 'Width'"});
    cases.push_back({compound({{"Schematic", std::int32_t{3}}}),
                     "modpack error: schematic field 'Schematic' is not a compound"});
    {
        Compound root = flat(stone(), bytes({0}));
        root.add("Blocks", List::empty_of(Kind::Compound));
        cases.push_back(
            {std::move(root), "modpack error: schematic field 'Blocks' is not a compound"});
    }
    cases.push_back({compound({{"Width", std::int16_t{1}},
                               {"Height", nbt::Float::of(1)},
                               {"Length", std::int16_t{1}}}),
                     "modpack error: schematic is missing numeric field 'Height'"});
    cases.push_back({compound({{"Width", std::int16_t{0}},
                               {"Height", std::int16_t{1}},
                               {"Length", std::int16_t{1}}}),
                     "modpack error: schematic dimensions must be positive"});
    cases.push_back({compound({{"Width", std::int32_t{100'000}},
                               {"Height", std::int32_t{1'000}},
                               {"Length", std::int16_t{1'000}}}),
                     "modpack error: schematic is too large to convert safely"});
    cases.push_back({compound({{"Width", std::int16_t{1}},
                               {"Height", std::int16_t{1}},
                               {"Length", std::int16_t{1}},
                               {"Palette", List::empty_of(Kind::Compound)},
                               {"BlockData", bytes({0})}}),
                     "modpack error: Sponge schematic has no palette"});
    cases.push_back({flat(compound({{"minecraft:stone", std::string("0")}}), bytes({0})),
                     "modpack error: schematic is missing numeric field 'palette index'"});
    cases.push_back({flat(compound({{"minecraft:stone", std::int64_t{1} << 40}}), bytes({0})),
                     "modpack error: 'palette index' is too large"});
    cases.push_back({compound({{"Width", std::int16_t{1}},
                               {"Height", std::int16_t{1}},
                               {"Length", std::int16_t{1}},
                               {"Palette", stone()},
                               {"Data", nbt::IntArray{0}}}),
                     "modpack error: Sponge schematic has no block data"});
    // Four cells, the last value a single byte that is missing.
    cases.push_back({flat(stone(), bytes({0, 0, 0}), 4),
                     "modpack error: Sponge block data contains 3 blocks, expected 4"});
    cases.push_back({flat(stone(), bytes({1})),
                     "modpack error: Sponge block data references an invalid palette entry"});
    cases.push_back({flat(stone(), bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x01})),
                     "modpack error: invalid Sponge block varint"});
    for (auto& c : cases) {
        auto read = read_sponge_schem(c.root);
        ASSERT_FALSE(read) << c.message;
        EXPECT_EQ(read.error().message(), c.message);
    }
}

TEST(SpongeFormat, BlockVarints) {
    struct Case {
        std::vector<int> bytes;
        std::size_t count;
        std::vector<std::uint32_t> values;  // empty with an error
        std::string error;
    };
    const std::vector<Case> cases = {
        {{0x01, 0xAC, 0x02}, 2, {1, 300}, ""},
        {{0x80, 0x80, 0x80, 0x80, 0x01}, 1, {268'435'456}, ""},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, 1, {0xFFFF'FFFF}, ""},
        {{0x05, 0x06, 0x07}, 2, {5, 6}, ""},  // bytes after the last value are ignored
        {{0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, 1, {}, "invalid Sponge block varint"},
        {{0x01, 0x80}, 2, {}, "Sponge block data contains 1 blocks, expected 2"},
        {{}, 1, {}, "Sponge block data contains 0 blocks, expected 1"},
        // All 35 bits of five bytes: no palette is that large.
        {{0xFF, 0xFF, 0xFF, 0xFF, 0x7F},
         1,
         {},
         "Sponge block data references an invalid palette entry"},
    };
    for (const auto& c : cases) {
        const auto data = bytes(c.bytes);
        auto decoded = decode_block_varints(data, c.count, std::uint64_t{1} << 32);
        if (c.error.empty()) {
            ASSERT_TRUE(decoded) << decoded.error().message();
            EXPECT_EQ(*decoded, c.values);
        } else {
            ASSERT_FALSE(decoded) << c.error;
            EXPECT_EQ(decoded.error().message(), "modpack error: " + c.error);
        }
    }
}

SchematicData build(std::vector<BlockState> palette, std::vector<std::uint32_t> blocks,
                    std::uint32_t width, std::uint32_t height, std::uint32_t length) {
    SchematicData data;
    data.palette = std::move(palette);
    data.blocks = std::move(blocks);
    data.width = width;
    data.height = height;
    data.length = length;
    return data;
}

const Compound& inner(const Compound& root, std::string_view key) {
    return *root.find(key)->compound();
}

TEST(SpongeFormat, WriterLayout) {
    std::vector<BlockState> palette;
    for (int i = 0; i <= 300; ++i) palette.push_back({"test:block_" + std::to_string(i), {}});
    palette[1].properties = {{"waterlogged", "false"}, {"facing", "east"}};
    SchematicData data = build(palette, {300, 1}, 2, 1, 1);
    data.data_version = 3700;
    data.block_entities.push_back({compound({{"Id", std::string("minecraft:sign")}}), 1, 0, 0});
    data.entities.push_back({"", Compound{}, {0.25, 0.0, 0.75}});

    auto written = write_sponge_schem(data);
    ASSERT_TRUE(written) << written.error().message();
    ASSERT_EQ(written->entries.size(), 1u);
    const Compound& schematic = inner(*written, "Schematic");
    EXPECT_EQ(*schematic.find("Version"), Value(std::int32_t{3}));
    EXPECT_EQ(*schematic.find("DataVersion"), Value(std::int32_t{3700}));
    EXPECT_EQ(*schematic.find("Width"), Value(std::int16_t{2}));
    EXPECT_EQ(*schematic.find("Length"), Value(std::int16_t{1}));
    const Compound& blocks = inner(schematic, "Blocks");
    EXPECT_EQ(*blocks.find("Data"), Value(bytes({0xAC, 0x02, 0x01})));  // 300, then 1
    const Compound& written_palette = inner(blocks, "Palette");
    EXPECT_EQ(written_palette.entries.size(), 301u);
    EXPECT_EQ(*written_palette.find("test:block_1[facing=east,waterlogged=false]"),
              Value(std::int32_t{1}));

    const auto& block_entity = blocks.find("BlockEntities")->list()->values()->at(0);
    EXPECT_EQ(*block_entity.compound()->find("Pos"), Value(nbt::IntArray{1, 0, 0}));
    const auto& entity = *schematic.find("Entities")->list()->values()->at(0).compound();
    EXPECT_EQ(*entity.find("Id"), Value(std::string("")));
    EXPECT_EQ(*entity.find("Pos"), doubles(0.25, 0.0, 0.75));
    EXPECT_EQ(*entity.find("Data"), Value(Compound{}));

    auto back = read_sponge_schem(*written);
    ASSERT_TRUE(back) << back.error().message();
    EXPECT_EQ(back->palette, data.palette);
    EXPECT_EQ(back->blocks, data.blocks);
}

TEST(SpongeFormat, WidthAboveShortRangeSurvives) {
    // 40,000 is the Short -25,536 taken signed.
    auto read =
        read_sponge_schem(compound({{"Width", std::int16_t{-25'536}},
                                    {"Height", std::int16_t{1}},
                                    {"Length", std::int16_t{1}},
                                    {"Palette", compound({{"minecraft:stone", std::int32_t{0}}})},
                                    {"BlockData", nbt::ByteArray(40'000, 0)}}));
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(read->width, 40'000u);
    EXPECT_EQ(read->blocks.size(), 40'000u);

    auto written = write_sponge_schem(*read);
    ASSERT_TRUE(written) << written.error().message();
    EXPECT_EQ(*inner(*written, "Schematic").find("Width"), Value(std::int16_t{-25'536}));
    auto back = read_sponge_schem(*written);
    ASSERT_TRUE(back) << back.error().message();
    EXPECT_EQ(back->width, 40'000u);
}

TEST(SpongeFormat, SizesPastSixteenBitsAreRefused) {
    const std::vector<BlockState> stone = {{"minecraft:stone", {}}};
    EXPECT_TRUE(
        write_sponge_schem(build(stone, std::vector<std::uint32_t>(65'535, 0), 1, 65'535, 1)));
    struct Case {
        std::uint32_t width, height, length;
    };
    for (const Case& c : {Case{65'536, 1, 1}, Case{1, 65'536, 1}, Case{1, 1, 65'536}}) {
        auto written = write_sponge_schem(
            build(stone, std::vector<std::uint32_t>(65'536, 0), c.width, c.height, c.length));
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error().message(),
                  "modpack error: schematic dimensions do not fit the .schem format");
    }
}

TEST(SpongeFormat, RepeatedPaletteTextsWriteTheKeptIndex) {
    // Entries 0 and 2 are the same state (property order does not matter); the key keeps 2, so
    // cells of entry 0 are written as 2 and none reads back as air.
    const std::vector<BlockState> palette = {
        {"minecraft:oak_stairs", {{"facing", "east"}, {"half", "top"}}},
        {"minecraft:dirt", {}},
        {"minecraft:oak_stairs", {{"half", "top"}, {"facing", "east"}}},
    };
    auto written = write_sponge_schem(build(palette, {0, 1, 2}, 3, 1, 1));
    ASSERT_TRUE(written) << written.error().message();
    const Compound& blocks = inner(inner(*written, "Schematic"), "Blocks");
    const Compound& keys = inner(blocks, "Palette");
    EXPECT_EQ(keys.entries.size(), 2u);
    EXPECT_EQ(*keys.find("minecraft:oak_stairs[facing=east,half=top]"), Value(std::int32_t{2}));
    EXPECT_EQ(*blocks.find("Data"), Value(bytes({2, 1, 2})));

    auto back = read_sponge_schem(*written);
    ASSERT_TRUE(back) << back.error().message();
    EXPECT_EQ(cell_texts(*back), (std::vector<std::string>{
                                     "minecraft:oak_stairs[facing=east,half=top]", "minecraft:dirt",
                                     "minecraft:oak_stairs[facing=east,half=top]"}));
}

}  // namespace
}  // namespace vexora
