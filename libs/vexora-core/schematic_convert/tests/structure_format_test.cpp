// Structure files from trees built here by hand: the palette's air, the block elements that
// are placed or dropped, the refusals, and what the writer lists (no air, the first block entity
// of a cell, entity block positions), with the refusal of a tree too large to read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "schematic_trees.hpp"
#include "vexora-core/schematic_convert/schematic_formats_io.hpp"

namespace vexora {
namespace {

using namespace schematic_trees;

using nbt::Compound;
using nbt::Kind;
using nbt::List;
using nbt::Value;

Compound block(Value pos, Value state) {
    return compound({{"pos", std::move(pos)}, {"state", std::move(state)}});
}

Compound structure(Value size, Value palette, std::vector<Value> blocks) {
    return compound({{"size", std::move(size)},
                     {"palette", std::move(palette)},
                     {"blocks", compounds(std::move(blocks))}});
}

TEST(StructureFormat, AirIsAppendedWhenThePaletteHasNone) {
    auto read = read_structure_nbt(structure(ints({2, 1, 1}), palette_of({"minecraft:stone"}),
                                             {block(ints({1, 0, 0}), std::int32_t{0})}));
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(read->palette,
              (std::vector<BlockState>{{"minecraft:stone", {}}, {"minecraft:air", {}}}));
    EXPECT_EQ(read->blocks, (std::vector<std::uint32_t>{1, 0}));
    EXPECT_EQ(read->data_version, 3955);

    auto written = write_structure_nbt(*read);
    ASSERT_TRUE(written) << written.error().message();
    EXPECT_EQ(written->find("palette")->list()->size(), 2u);
    EXPECT_EQ(*written->find("blocks"), compounds({block(ints({1, 0, 0}), std::int32_t{0})}));
    EXPECT_EQ(*written->find("DataVersion"), Value(std::int32_t{3955}));
}

TEST(StructureFormat, AirIsTheFirstStateNamedSoWhateverItsProperties) {
    Value palette = compounds({compound({{"Name", std::string("minecraft:stone")}}),
                               compound({{"Name", std::string("minecraft:air")},
                                         {"Properties", compound({{"odd", std::string("yes")}})}}),
                               compound({{"Name", std::string("minecraft:air")}})});
    auto read = read_structure_nbt(structure(ints({2, 1, 1}), std::move(palette), {}));
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(read->palette.size(), 3u);
    EXPECT_EQ(read->blocks, (std::vector<std::uint32_t>{1, 1}));
}

TEST(StructureFormat, BlockElementsPlacedOrDropped) {
    // A 5 x 1 x 1 structure of palette [air, stone, dirt]; each case is one "blocks" list.
    const auto chest = [] { return compound({{"id", std::string("minecraft:chest")}}); };
    struct Case {
        const char* what;
        std::vector<Value> blocks;
        std::vector<std::string> cells;
        std::size_t block_entities;
    };
    std::vector<Case> cases;
    cases.push_back(
        {"inside, with Long coordinates that fit",
         {block(List{Kind::Long, std::vector<std::int64_t>{4, 0, 0}}, std::int8_t{1})},
         {"minecraft:air", "minecraft:air", "minecraft:air", "minecraft:air", "minecraft:stone"},
         0});
    std::vector<Value> dropped = {block(ints({5, 0, 0}), std::int32_t{1}),
                                  block(ints({-1, 0, 0}), std::int32_t{1}),
                                  block(ints({0, 1, 0}), std::int32_t{1}),
                                  block(ints({0, 0, 0}), std::int32_t{3}),  // the palette length
                                  block(ints({0, 0, 0}), std::int32_t{-1}),
                                  block(ints({0, 0}), std::int32_t{1}),
                                  block(ints({0, 0, 0, 0}), std::int32_t{1}),
                                  block(std::string("0,0,0"), std::int32_t{1}),
                                  compound({{"state", std::int32_t{1}}})};
    for (auto& element : dropped) element.get<Compound>()->add("nbt", chest());
    cases.push_back({"outside, bad state or bad pos", std::move(dropped),
                     std::vector<std::string>(5, "minecraft:air"), 0});
    Compound first = block(ints({2, 0, 0}), std::int32_t{1});
    first.add("nbt", chest());
    Compound second = block(ints({2, 0, 0}), std::int32_t{2});
    second.add("nbt", chest());
    cases.push_back(
        {"a later element replaces the state, both block entities stay",
         {std::move(first), std::move(second), block(ints({3, 0, 0}), std::int32_t{1})},
         {"minecraft:air", "minecraft:air", "minecraft:dirt", "minecraft:stone", "minecraft:air"},
         2});
    for (auto& c : cases) {
        auto read = read_structure_nbt(structure(
            ints({5, 1, 1}), palette_of({"minecraft:air", "minecraft:stone", "minecraft:dirt"}),
            std::move(c.blocks)));
        ASSERT_TRUE(read) << c.what << ": " << read.error().message();
        EXPECT_EQ(cell_texts(*read), c.cells) << c.what;
        EXPECT_EQ(read->block_entities.size(), c.block_entities) << c.what;
    }
}

TEST(StructureFormat, BlockEntitiesAndEntitiesAreRead) {
    Compound chest = block(ints({0, 0, 1}), std::int32_t{0});
    chest.add("nbt", compound({{"id", std::string("minecraft:chest")}}));
    Compound root = structure(ints({1, 1, 2}), palette_of({"minecraft:chest"}), {std::move(chest)});
    root.add(
        "entities",
        compounds(
            {compound({{"pos", List{Kind::Double, std::vector<nbt::Double>{nbt::Double::of(0.5),
                                                                           nbt::Double::of(0),
                                                                           nbt::Double::of(1.5)}}},
                       {"nbt", compound({{"id", std::string("minecraft:item_frame")}})}}),
             std::int32_t{7}}));
    root.add("DataVersion", std::int16_t{3700});
    auto read = read_structure_nbt(root);
    ASSERT_TRUE(read) << read.error().message();
    ASSERT_EQ(read->block_entities.size(), 1u);
    EXPECT_EQ(read->block_entities[0],
              (SchematicBlockEntity{compound({{"id", std::string("minecraft:chest")}}), 0, 0, 1}));
    ASSERT_EQ(read->entities.size(), 1u);
    EXPECT_EQ(read->entities[0].id, "minecraft:item_frame");
    EXPECT_EQ(read->data_version, 3700);
}

TEST(StructureFormat, LaterKeysCount) {
    Compound root = structure(ints({9, 9}), palette_of({"minecraft:dirt"}), {});
    root.add("size", ints({1, 1, 1}));
    root.add("palette", palette_of({"minecraft:stone"}));
    root.add("DataVersion", std::int32_t{1});
    root.add("DataVersion", std::int32_t{2});
    auto read = read_structure_nbt(root);
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(read->palette.at(0).name, "minecraft:stone");
    EXPECT_EQ(read->data_version, 2);
}

TEST(StructureFormat, Refusals) {
    const auto palette = [] { return palette_of({"minecraft:stone"}); };
    struct Case {
        Compound root;
        std::string message;
    };
    std::vector<Case> cases;
    cases.push_back({structure(ints({1, 1}), palette(), {}), "structure has no valid size"});
    cases.push_back({compound({{"palette", palette()}}), "structure has no valid size"});
    cases.push_back({structure(compound({{"0", std::int32_t{1}}}), palette(), {}),
                     "structure has no valid size"});
    cases.push_back({structure(List{Kind::Double, std::vector<nbt::Double>(3, nbt::Double::of(1))},
                               palette(), {}),
                     "schematic is missing numeric field 'size[0]'"});
    cases.push_back(
        {structure(List{Kind::Long, std::vector<std::int64_t>{1, std::int64_t{1} << 33, 1}},
                   palette(), {}),
         "'size[1]' is too large"});
    cases.push_back(
        {structure(ints({1, 1, 0}), palette(), {}), "schematic dimensions must be positive"});
    cases.push_back({structure(ints({4096, 4096, 5}), palette(), {}),
                     "schematic is too large to convert safely"});
    cases.push_back({compound({{"size", ints({1, 1, 1})}}), "structure has no palette"});
    cases.push_back({compound({{"size", ints({1, 1, 1})}, {"palette", compound({})}}),
                     "structure has no palette"});
    cases.push_back(
        {structure(ints({1, 1, 1}), compounds({compound({{"Name", std::int32_t{1}}})}), {}),
         "palette entry has no block name"});
    cases.push_back({structure(ints({1, 1, 1}), palette(), {compound({{"pos", ints({0, 0, 0})}})}),
                     "schematic is missing numeric field 'state'"});
    cases.push_back(
        {structure(ints({1, 1, 1}), palette(), {block(ints({0, 0, 0}), nbt::Float::of(0))}),
         "schematic is missing numeric field 'state'"});
    cases.push_back({structure(ints({1, 1, 1}), palette(),
                               {block(List{Kind::Compound,
                                           std::vector<Value>{Compound{}, Compound{}, Compound{}}},
                                      std::int32_t{0})}),
                     "schematic is missing numeric field 'x'"});
    cases.push_back(
        {structure(ints({1, 1, 1}), palette(),
                   {block(List{Kind::Long, std::vector<std::int64_t>{0, 0, std::int64_t{1} << 40}},
                          std::int32_t{0})}),
         "'z' is too large"});
    {
        Compound root = structure(ints({1, 1, 1}), palette(), {});
        root.add("blocks", List{Kind::String, std::vector<Value>{std::string("stone")}});
        cases.push_back({std::move(root), "schematic field 'block' is not a compound"});
    }
    {
        Compound root = structure(ints({1, 1, 1}), palette(), {});
        root.add("blocks", ints({0}));
        cases.push_back({std::move(root), "schematic field 'block' is not a compound"});
    }
    for (auto& c : cases) {
        auto read = read_structure_nbt(c.root);
        ASSERT_FALSE(read) << c.message;
        EXPECT_EQ(read.error().message(), "modpack error: " + c.message);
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

TEST(StructureFormat, WriterListsPlacedCellsOnly) {
    // 3 x 3 x 3 of air (two air states, one with properties) with a stone at (2, 1, 0), a cell of
    // an index past the palette at (0, 2, 2), and block entities on stone, on air and outside.
    SchematicData data =
        build({{"minecraft:air", {}}, {"minecraft:stone", {}}, {"minecraft:air", {{"x", "y"}}}},
              std::vector<std::uint32_t>(27, 0), 3, 3, 3);
    for (std::size_t i = 0; i < 27; i += 2) data.blocks[i] = 2;
    data.blocks[2 + 3 * (0 + 3 * 1)] = 1;
    data.blocks[0 + 3 * (2 + 3 * 2)] = 7;
    const auto tagged = [](const char* tag) { return compound({{"tag", std::string(tag)}}); };
    data.block_entities = {{tagged("outside"), 3, 1, 0},
                           {tagged("first"), 2, 1, 0},
                           {tagged("second"), 2, 1, 0},
                           {tagged("air"), 0, 0, 0}};

    auto written = write_structure_nbt(data);
    ASSERT_TRUE(written) << written.error().message();
    Compound stone = block(ints({2, 1, 0}), std::int32_t{1});
    stone.add("nbt", tagged("first"));
    EXPECT_EQ(*written->find("blocks"),
              compounds({std::move(stone), block(ints({0, 2, 2}), std::int32_t{7})}));
    EXPECT_EQ(*written->find("size"), ints({3, 3, 3}));
    EXPECT_EQ(written->find("palette")->list()->size(), 3u);
}

TEST(StructureFormat, EntityBlockPositionsTruncateTowardZero) {
    SchematicData data = build({{"minecraft:air", {}}}, {0}, 1, 1, 1);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    data.entities = {
        {"minecraft:armor_stand", compound({{"id", std::string("old")}}), {-0.5, 64.9, 3.2}},
        {"", compound({{"id", std::string("kept")}}), {nan, 1e12, -1e12}}};
    auto written = write_structure_nbt(data);
    ASSERT_TRUE(written) << written.error().message();
    const auto& entities = *written->find("entities")->list()->values();
    ASSERT_EQ(entities.size(), 2u);
    EXPECT_EQ(*entities[0].compound()->find("blockPos"), ints({0, 64, 3}));
    EXPECT_EQ(*entities[0].compound()->find("nbt"),
              Value(compound({{"id", std::string("minecraft:armor_stand")}})));
    EXPECT_EQ(*entities[1].compound()->find("blockPos"),
              ints({0, std::numeric_limits<std::int32_t>::max(),
                    std::numeric_limits<std::int32_t>::min()}));
    EXPECT_EQ(*entities[1].compound()->find("nbt"), Value(compound({{"id", std::string("kept")}})));
}

TEST(StructureFormat, TreeThatWouldNotReadBackIsRefused) {
    // 2^26 stone cells: a small file in any other format, far past the reader's memory limit as
    // one compound per cell.
    auto written = write_structure_nbt(build({{"minecraft:stone", {}}},
                                             std::vector<std::uint32_t>(kMaxSchematicCells, 0),
                                             4096, 4096, 4));
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().message(), "modpack error: schematic is too large to convert safely");
}

}  // namespace
}  // namespace vexora
