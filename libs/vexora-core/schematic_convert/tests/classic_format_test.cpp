// Classic schematics from trees built here by hand: codes through the legacy table, the data
// nibble, the optional "Data", unknown codes, the refusals, the elements, and what the writer
// lays out, with its fallbacks and the sizes it refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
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

// Takes ints so a case can write an id as 252 or a data byte as 0xF0. The cast keeps the low eight
// bits, so 252 is stored as -4 and 0xF0 as -16, and reader and writer checks have to go back
// through an unsigned byte.
nbt::ByteArray bytes(const std::vector<int>& values) {
    nbt::ByteArray out;
    for (int v : values) out.push_back(static_cast<std::int8_t>(v));
    return out;
}

// A 1 x 1 x N file, "Data" left out when not given.
Compound row_file(const std::vector<int>& blocks,
                  std::optional<std::vector<int>> data = std::nullopt) {
    // Only the length varies, so cell i lies at z = i. It is taken from `blocks`, which keeps
    // "Blocks" in step with the sizes, while `data` goes in at whatever length the caller gives.
    Compound root;
    root.add("Width", std::int16_t{1});
    root.add("Height", std::int16_t{1});
    root.add("Length", static_cast<std::int16_t>(blocks.size()));
    root.add("Materials", std::string("Alpha"));
    root.add("Blocks", bytes(blocks));
    // Without `data` the key is absent altogether, which is not the same input as an empty array.
    if (data) root.add("Data", bytes(*data));
    return root;
}

// Texts in palette order, one per entry whether or not a cell uses it, so a test can pin both the
// order of the entries and the absence of extra ones.
std::vector<std::string> palette_texts(const SchematicData& data) {
    std::vector<std::string> texts;
    for (const auto& state : data.palette) texts.push_back(block_state_text(state));
    return texts;
}

// Sets the length alone: width and height keep the defaults of SchematicData, and the cells match
// the sizes only while those are 1. Indices are not checked against the palette, which lets a test
// pass one that lies outside it.
SchematicData one_row(std::vector<BlockState> palette, std::vector<std::uint32_t> blocks) {
    SchematicData data;
    data.length = static_cast<std::uint32_t>(blocks.size());
    data.palette = std::move(palette);
    data.blocks = std::move(blocks);
    return data;
}

// Both pointers are dereferenced unchecked, so the key must exist and hold a ByteArray. The
// reference points into `root`, which has to outlive it.
const nbt::ByteArray& array_of(const Compound& root, std::string_view key) {
    return *root.find(key)->get<nbt::ByteArray>();
}

TEST(ClassicFormat, RedWoolAndStone) {
    // Code 35 with data 14 is red wool and 1 with data 0 is stone. The palette holds exactly these
    // two in the order they are met, with no air entry added, so the cells are 0 and 1.
    auto read = read_classic_schematic(row_file({35, 1}, std::vector{14, 0}));
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(palette_texts(*read),
              (std::vector<std::string>{"minecraft:red_wool", "minecraft:stone"}));
    EXPECT_EQ(read->blocks, (std::vector<std::uint32_t>{0, 1}));
    // row_file stores no version, so this number comes from the reader itself.
    EXPECT_EQ(read->data_version, 3955);
}

TEST(ClassicFormat, CodesReadThroughTheTable) {
    // `cells` gives the expected state of each cell and `palette_size` the number of entries
    // behind them. The size is checked apart because a state listed twice in the palette would
    // leave the cell texts unchanged.
    struct Case {
        const char* what;
        std::vector<int> blocks;
        std::optional<std::vector<int>> data;
        std::vector<std::string> cells;
        std::size_t palette_size;
    };
    // Worked through: 0x1E keeps 14 and 0xF0 keeps 0, so id 35 gives red wool, then white. Id 252
    // arrives as the byte -4 and must be looked up as 252. The three unknown codes share a single
    // air entry. Codes 8 and 9 both read as water at level 0, so four cells with three different
    // ids need only two entries.
    const std::vector<Case> cases = {
        {"only the low nibble of a data byte counts",
         {35, 35},
         std::vector{0x1E, 0xF0},
         {"minecraft:red_wool", "minecraft:white_wool"},
         2},
        {"no Data means data 0 everywhere",
         {35, 17},
         std::nullopt,
         {"minecraft:white_wool", "minecraft:oak_log[axis=y]"},
         2},
        {"ids above 127 are unsigned",
         {252, 255},
         std::vector{0, 3},
         {"minecraft:white_concrete_powder", "minecraft:structure_block[mode=data]"},
         2},
        {"codes the table lacks read as air",
         {253, 254, 50},
         std::vector{0, 0, 0},
         {"minecraft:air", "minecraft:air", "minecraft:air"},
         1},
        {"a state met again reuses its entry, under any code",
         {1, 8, 1, 9},
         std::vector{0, 0, 0, 0},
         {"minecraft:stone", "minecraft:water[level=0]", "minecraft:stone",
          "minecraft:water[level=0]"},
         2},
    };
    // A failed read ends the whole test at the ASSERT, because the lines after it dereference the
    // result. The EXPECTs let the remaining cases run, and `what` tells which one failed.
    for (const auto& c : cases) {
        auto read = read_classic_schematic(row_file(c.blocks, c.data));
        ASSERT_TRUE(read) << c.what << ": " << read.error().message();
        EXPECT_EQ(cell_texts(*read), c.cells) << c.what;
        EXPECT_EQ(read->palette.size(), c.palette_size) << c.what;
    }
}

TEST(ClassicFormat, SizesOfAnyIntegerKindInCellOrder) {
    // 2 x 2 x 1 with Int and Byte sizes: x fastest, then z, then y.
    Compound root;
    // Width is an Int, Height a Byte and Length a Long. Together with the Shorts of row_file, the
    // tests cover all four integer kinds.
    root.add("Width", std::int32_t{2});
    root.add("Height", std::int8_t{2});
    root.add("Length", std::int64_t{1});
    root.add("Blocks", bytes({1, 3, 4, 5}));
    auto read = read_classic_schematic(root);
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(read->width, 2u);
    EXPECT_EQ(read->height, 2u);
    EXPECT_EQ(read->length, 1u);
    // The cells keep the order of the file: 1 and 3 fill the row at y = 0, 4 and 5 the row at y =
    // 1. With a length of 1, z never moves.
    EXPECT_EQ(cell_texts(*read),
              (std::vector<std::string>{"minecraft:stone", "minecraft:dirt",
                                        "minecraft:cobblestone", "minecraft:oak_planks"}));
}

TEST(ClassicFormat, Refusals) {
    // Starts from a valid file of two cells and swaps one value, so each refusal has a single
    // cause. It replaces only a key that row_file wrote; for any other key the file stays valid.
    const auto with = [](std::string_view key, Value value) {
        Compound root = row_file({1, 1}, std::vector{0, 0});
        // Moving `value` inside the loop works because row_file adds each key once, so at most one
        // entry matches.
        for (auto& entry : root.entries)
            if (entry.name == key) entry.value = std::move(value);
        return root;
    };
    // The counterpart for a missing key. The other entries keep their order and values.
    const auto without = [](std::string_view key) {
        Compound root = row_file({1, 1}, std::vector{0, 0});
        std::erase_if(root.entries, [&](const nbt::Entry& entry) { return entry.name == key; });
        return root;
    };
    Compound huge;  // 2^42 cells claimed, one byte behind them
    // Each size fits easily in 32 bits, but the product, 3 x 14 = 42 bits, does not. The expected
    // text is the one about size, not the one about mismatched block data, so the claimed volume
    // has to be judged before "Blocks" is compared with it.
    huge.add("Width", std::int32_t{1 << 14});
    huge.add("Height", std::int32_t{1 << 14});
    huge.add("Length", std::int32_t{1 << 14});
    huge.add("Blocks", bytes({1}));
    // A String "1" counts as a missing number and is not parsed. 2^32 is one step past what 32
    // unsigned bits hold. Width -1 is refused like 0 and must not turn into 65535. An IntArray of
    // the right length is still no "Blocks" array. With two cells, "Data" is refused both when
    // shorter (1 byte) and when longer (3 bytes).
    const std::vector<std::pair<Compound, std::string>> cases = {
        {without("Height"), "schematic is missing numeric field 'Height'"},
        {with("Width", std::string("1")), "schematic is missing numeric field 'Width'"},
        {with("Length", std::int64_t{1} << 32), "'Length' is too large"},
        {with("Width", std::int16_t{0}), "schematic dimensions must be positive"},
        {with("Width", std::int16_t{-1}), "schematic dimensions must be positive"},
        {huge, "schematic is too large to convert safely"},
        {without("Blocks"), "classic schematic has no Blocks array"},
        {with("Blocks", nbt::IntArray{1, 1}), "classic schematic has no Blocks array"},
        {with("Blocks", bytes({1})),
         "classic schematic block data size does not match its dimensions"},
        {with("Data", bytes({0})),
         "classic schematic block data size does not match its dimensions"},
        {with("Data", bytes({0, 0, 0})),
         "classic schematic block data size does not match its dimensions"},
    };
    for (const auto& [root, text] : cases) {
        auto read = read_classic_schematic(root);
        // Has to stop the test here, since error() may only be called on a result that holds an
        // error.
        ASSERT_FALSE(read) << text;
        EXPECT_EQ(read.error().kind(), CoreError::Kind::Modpack) << text;
        EXPECT_EQ(read.error().text(), text);
    }
    // A "Data" of another kind is not a data array: every value is 0.
    auto read = read_classic_schematic(with("Data", nbt::IntArray{14, 14}));
    ASSERT_TRUE(read) << read.error().message();
    // Had the 14s been used, the codes would be 1:14 instead of 1:0, so plain stone in both cells
    // shows they were ignored.
    EXPECT_EQ(cell_texts(*read), (std::vector<std::string>{"minecraft:stone", "minecraft:stone"}));
}

TEST(ClassicFormat, ElementsAreConvertedAndBadOnesSkipped) {
    // The position points at the second cell of the row built below, the one with id 54.
    Compound chest;
    chest.add("id", std::string("minecraft:chest"));
    chest.add("x", std::int32_t{0});
    chest.add("y", std::int32_t{0});
    chest.add("z", std::int32_t{1});
    chest.add("Items", List::empty_of(Kind::Compound));
    // Has an id but neither "x", "y", "z" nor "Pos", so the same compound serves as the bad
    // element of both Lists.
    Compound no_position;
    no_position.add("id", std::string("minecraft:sign"));
    Compound stand;
    stand.add("id", std::string("minecraft:armor_stand"));
    stand.add("Pos",
              List{Kind::Double, std::vector<nbt::Double>{nbt::Double::of(0.5), nbt::Double::of(0),
                                                          nbt::Double::of(1.5)}});

    Compound root = row_file({1, 54}, std::vector{0, 2});
    root.add("TileEntities", List::of(Kind::Compound, {chest, no_position}));
    root.add("Entities", List::of(Kind::Compound, {stand, no_position}));
    auto read = read_classic_schematic(root);
    ASSERT_TRUE(read) << read.error().message();
    // Two elements went in and one comes out: the bad one is dropped without failing the read. The
    // ASSERT also guards the [0] below.
    ASSERT_EQ(read->block_entities.size(), 1u);
    EXPECT_EQ(read->block_entities[0].z, 1);
    // Fields beyond id and position are carried along, even a List with nothing in it.
    EXPECT_NE(read->block_entities[0].nbt.find("Items"), nullptr);
    ASSERT_EQ(read->entities.size(), 1u);
    EXPECT_EQ(read->entities[0].id, "minecraft:armor_stand");
    // Exact comparison is fine here, as 0.5, 0 and 1.5 have exact binary values.
    EXPECT_EQ(read->entities[0].pos, (std::array<double, 3>{0.5, 0, 1.5}));

    // Not Lists: nothing is taken, and the read still succeeds.
    Compound odd = row_file({1});
    // The compound is a valid chest by itself, yet it must not be taken as a List of one.
    odd.add("TileEntities", chest);
    odd.add("Entities", std::int32_t{3});
    auto plain = read_classic_schematic(odd);
    ASSERT_TRUE(plain) << plain.error().message();
    EXPECT_TRUE(plain->block_entities.empty());
    EXPECT_TRUE(plain->entities.empty());
}

TEST(ClassicFormat, WriterCodesWithItsFallbacks) {
    // Each state text is paired with the id and data the writer must choose for it.
    const std::vector<std::pair<std::string, std::pair<int, int>>> cases = {
        {"minecraft:oak_log[axis=x]", {17, 4}},
        // Properties in ascending order, where the table lists them otherwise.
        {"minecraft:oak_door[facing=east,half=upper,hinge=left,open=false,powered=false]", {64, 8}},
        {"minecraft:stone[shiny=true]", {1, 0}},  // unknown property: the name alone
        // No row is the name alone and none agrees on the axis: the lowest code of the name.
        {"minecraft:oak_log[axis=w]", {17, 0}},
        {"minecraft:nonexistent_block", {0, 0}},
        {"minecraft:water[level=0]", {8, 0}},  // also 9:0: the lowest code
        {"minecraft:white_concrete_powder", {252, 0}},
        {"minecraft:structure_block[mode=data]", {255, 3}},
    };
    // Every case gets its own palette entry and one cell, so cell i, palette entry i and case i
    // belong together in the checks below.
    std::vector<BlockState> palette;
    std::vector<std::uint32_t> blocks;
    for (const auto& [text, code] : cases) {
        blocks.push_back(static_cast<std::uint32_t>(palette.size()));
        palette.push_back(parse_block_state(text));
    }
    // The palette has eight entries, so the writer must notice that 99 is out of range before
    // looking it up.
    blocks.push_back(99);  // outside the palette: air
    auto written = write_classic_schematic(one_row(palette, blocks));
    ASSERT_TRUE(written) << written.error().message();
    const auto& ids = array_of(*written, "Blocks");
    const auto& data = array_of(*written, "Data");
    ASSERT_EQ(ids.size(), cases.size() + 1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Ids are stored as signed bytes: without the cast 252 would compare as -4. Data values
        // stay within 0 to 15 and need none.
        EXPECT_EQ(static_cast<std::uint8_t>(ids[i]), cases[i].second.first) << cases[i].first;
        EXPECT_EQ(data[i], cases[i].second.second) << cases[i].first;
    }
    // The last cell is the one that held 99, and 0:0 is the code of air.
    EXPECT_EQ(ids.back(), 0);
    EXPECT_EQ(data.back(), 0);
}

// States as the game writes them today carry properties the legacy game never had, or values
// it never stored: each still finds its block, through the table's state of that name that
// agrees on the most properties.
TEST(ClassicFormat, ModernStatesWriteAsTheirNearestLegacyState) {
    // Some codes worked out. Stairs keep facing in the low two bits and add 4 for the top half:
    // north and top give 3 + 4 = 7, while shape and waterlogged have no bits. The trapdoor facing
    // east, open and on top is 3 + 4 + 8 = 15. A lower door half adds 4 when open to its facing,
    // so north and open is 7; an upper half is 8, plus 1 for a right hinge, plus 2 for power. The
    // half must match before other properties are counted, or an upper door could be written as a
    // lower one.
    const std::vector<std::pair<std::string, std::pair<int, int>>> cases = {
        {"minecraft:stone_brick_stairs[facing=east,half=bottom,shape=straight,waterlogged=false]",
         {109, 0}},
        {"minecraft:oak_stairs[facing=north,half=top,shape=outer_left,waterlogged=true]", {53, 7}},
        {"minecraft:quartz_stairs[facing=south,half=bottom,shape=inner_right,waterlogged=false]",
         {156, 2}},
        {"minecraft:cobblestone_wall[east=low,north=none,south=tall,up=true,waterlogged=false,"
         "west=none]",
         {139, 0}},
        {"minecraft:mossy_cobblestone_wall[east=none,north=none,south=none,up=false,"
         "waterlogged=true,west=none]",
         {139, 1}},
        {"minecraft:oak_trapdoor[facing=east,half=top,open=true,powered=false,waterlogged=false]",
         {96, 15}},
        // The legacy iron trapdoor never stored being powered.
        {"minecraft:iron_trapdoor[facing=north,half=bottom,open=false,powered=true,"
         "waterlogged=false]",
         {167, 0}},
        {"minecraft:oak_leaves[distance=7,persistent=true,waterlogged=false]", {18, 4}},
        {"minecraft:birch_leaves[distance=1,persistent=false,waterlogged=false]", {18, 2}},
        // Doors of both hinges: the lower half keeps facing and opening, the upper one the hinge
        // and power.
        {"minecraft:oak_door[facing=south,half=lower,hinge=left,open=false,powered=false]",
         {64, 1}},
        {"minecraft:oak_door[facing=north,half=lower,hinge=right,open=true,powered=false]",
         {64, 7}},
        {"minecraft:oak_door[facing=east,half=upper,hinge=right,open=false,powered=false]",
         {64, 9}},
        {"minecraft:spruce_door[facing=north,half=upper,hinge=right,open=false,powered=false]",
         {193, 9}},
        {"minecraft:iron_door[facing=east,half=upper,hinge=left,open=false,powered=true]",
         {71, 10}},
        // A half whose other properties agree more with the other half's codes keeps its own.
        {"minecraft:oak_door[facing=north,half=upper,hinge=left,open=false,powered=false]",
         {64, 8}},
        {"minecraft:oak_door[facing=west,half=upper,hinge=left,open=true,powered=false]", {64, 8}},
        {"minecraft:oak_door[facing=east,half=lower,hinge=right,open=false,powered=true]", {64, 0}},
        {"minecraft:smooth_stone_slab[type=bottom,waterlogged=true]", {44, 0}},
        {"minecraft:oak_slab[type=top,waterlogged=true]", {126, 8}},
        {"minecraft:oak_fence[east=true,north=false,south=true,waterlogged=false,west=false]",
         {85, 0}},
        {"minecraft:chest[facing=east,type=left,waterlogged=false]", {54, 5}},
        {"minecraft:red_bed[facing=north,occupied=true,part=foot]", {26, 6}},
        // A block the table does not hold, whatever its properties.
        {"minecraft:cherry_stairs[facing=east,half=bottom,shape=straight,waterlogged=false]",
         {0, 0}},
    };
    std::vector<BlockState> palette;
    std::vector<std::uint32_t> blocks;
    for (const auto& [text, code] : cases) {
        blocks.push_back(static_cast<std::uint32_t>(palette.size()));
        palette.push_back(parse_block_state(text));
    }
    auto written = write_classic_schematic(one_row(palette, blocks));
    ASSERT_TRUE(written) << written.error().message();
    const auto& ids = array_of(*written, "Blocks");
    const auto& data = array_of(*written, "Data");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(static_cast<std::uint8_t>(ids[i]), cases[i].second.first) << cases[i].first;
        EXPECT_EQ(data[i], cases[i].second.second) << cases[i].first;
    }
}

TEST(ClassicFormat, WrittenLayoutReadsBackWithDataVersion3955) {
    // Both states are ones the table holds exactly. A state written as its nearest match would
    // come back changed and break the comparison of cells at the end.
    SchematicData data = one_row({parse_block_state("minecraft:chest[facing=north,type=single]"),
                                  parse_block_state("minecraft:red_wool")},
                                 {0, 1, 1});
    // Deliberately not 3955, so the version read back shows that this one does not travel with the
    // file.
    data.data_version = 2586;
    Compound items;
    items.add("x", std::int32_t{7});  // replaced by the entity's own position
    items.add("CustomName", std::string("loot"));
    data.block_entities.push_back({items, 0, 0, 0});
    Compound stand_nbt;
    stand_nbt.add("Invisible", std::int8_t{1});
    data.entities.push_back({"minecraft:armor_stand", stand_nbt, {0.5, 1.0, 2.5}});

    auto written = write_classic_schematic(data);
    ASSERT_TRUE(written) << written.error().message();
    std::vector<std::string> keys;
    for (const auto& entry : written->entries) keys.push_back(entry.name);
    // Compares the full list, order included, and there is no version key among them.
    EXPECT_EQ(keys, (std::vector<std::string>{"Width", "Height", "Length", "Materials", "Blocks",
                                              "Data", "TileEntities", "Entities"}));
    // Asking for an int16_t checks the stored kind as well as the number.
    EXPECT_EQ(*written->find("Length")->get<std::int16_t>(), 3);
    EXPECT_EQ(*written->find("Materials")->string(), "Alpha");
    // The chest facing north is 54:2 and red wool 35:14, one pair per cell along z.
    EXPECT_EQ(array_of(*written, "Blocks"), bytes({54, 35, 35}));
    EXPECT_EQ(array_of(*written, "Data"), bytes({2, 14, 14}));
    const Compound& tile = *written->find("TileEntities")->list()->values()->at(0).compound();
    // find() returns one entry, so it could not show an old "x" of 7 left beside the new one; the
    // count can.
    EXPECT_EQ(tile.count("x"), 1u);
    EXPECT_EQ(*tile.find("x")->get<std::int32_t>(), 0);
    EXPECT_EQ(*tile.find("z")->get<std::int32_t>(), 0);
    const Compound& entity = *written->find("Entities")->list()->values()->at(0).compound();
    // `stand_nbt` has no "id" or "Pos": the writer fills them in from the entity's own fields.
    EXPECT_EQ(*entity.find("id")->string(), "minecraft:armor_stand");
    EXPECT_EQ(entity.find("Pos")->list()->size(), 3u);

    // Feeds the written tree straight back to the reader, so both directions must agree on the
    // keys, their kinds and the cell order.
    auto back = read_classic_schematic(*written);
    ASSERT_TRUE(back) << back.error().message();
    EXPECT_EQ(back->data_version, 3955);
    EXPECT_EQ(cell_texts(*back), cell_texts(data));
    ASSERT_EQ(back->block_entities.size(), 1u);
    EXPECT_EQ(*back->block_entities[0].nbt.find("CustomName")->string(), "loot");
    ASSERT_EQ(back->entities.size(), 1u);
    EXPECT_EQ(back->entities[0].id, "minecraft:armor_stand");
    EXPECT_EQ(back->entities[0].pos, (std::array<double, 3>{0.5, 1.0, 2.5}));
}

TEST(ClassicFormat, WriterRefusesSizesAShortCannotHold) {
    // 32,767 is the largest value a signed Short holds, so this row sits exactly on the limit and
    // must still be written.
    SchematicData longest =
        one_row({parse_block_state("minecraft:stone")}, std::vector<std::uint32_t>(32'767, 0));
    auto written = write_classic_schematic(longest);
    ASSERT_TRUE(written) << written.error().message();
    EXPECT_EQ(*written->find("Length")->get<std::int16_t>(), 32'767);

    for (int axis = 0; axis < 3; ++axis) {
        SchematicData data =
            one_row({parse_block_state("minecraft:stone")}, std::vector<std::uint32_t>(32'768, 0));
        // one_row made the length 32,768, so it is put back to 1 before one axis is raised. The
        // product then stays at 32,768, equal to the number of blocks, which leaves the single
        // size that does not fit as the reason to refuse.
        data.length = 1;
        (axis == 0 ? data.width : axis == 1 ? data.height : data.length) = 32'768;
        // Cast to a Short, 32,768 would become -32,768, a size the reader refuses, so the writer
        // has to fail instead of narrowing.
        auto refused = write_classic_schematic(data);
        ASSERT_FALSE(refused) << axis;
        EXPECT_EQ(refused.error().kind(), CoreError::Kind::Modpack);
        EXPECT_EQ(refused.error().text(), "schematic dimensions do not fit the .schematic format");
    }
}

}  // namespace
}  // namespace vexora
