// Litematic regions read from trees built here by hand: the bit layout of the packed cell
// array (a value across a word, the 2-bit floor, a short array), sizes by magnitude, the first
// region of several, the refusals, and what the writer lays out.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "vexora-core/schematic_convert/packed_states.hpp"
#include "vexora-core/schematic_convert/schematic_formats_io.hpp"

namespace vexora {
namespace {

using nbt::Compound;
using nbt::Kind;
using nbt::List;
using nbt::Value;

// The axes are Value rather than int so that one of them can be given another tag kind: the
// refusal cases pass a Double as y and a Long as z.
Compound xyz(Value x, Value y, Value z) {
    Compound c;
    c.add("x", std::move(x));
    c.add("y", std::move(y));
    c.add("z", std::move(z));
    return c;
}

// Entry 0 is air and entry i is named "test:block_i", so each name is distinct and tells its own
// index; palette_of(5) ends with "test:block_4".
List palette_of(int count) {
    std::vector<Value> entries;
    for (int i = 0; i < count; ++i) {
        Compound entry;
        entry.add("Name",
                  std::string(i == 0 ? "minecraft:air" : "test:block_" + std::to_string(i)));
        entries.emplace_back(std::move(entry));
    }
    return List::of(Kind::Compound, std::move(entries));
}

// Nothing here checks that the states fit the size or the palette, since several tests pair them
// wrongly on purpose. The position is non-zero on each axis, so a reader that added it to
// coordinates would give visibly different numbers.
Compound region(Compound size, List palette, nbt::LongArray states) {
    Compound r;
    r.add("Position", xyz(std::int32_t{7}, std::int32_t{-3}, std::int32_t{12}));
    r.add("Size", std::move(size));
    r.add("BlockStatePalette", std::move(palette));
    r.add("BlockStates", std::move(states));
    return r;
}

// The data version 3465 differs from the reader's fallback of 3955, so a test can tell a version
// that was read from one that was filled in. There is no "Version" or "Metadata", and the reader
// must manage without them.
Compound file(Compound one_region, std::string name = "main") {
    Compound regions;
    regions.add(std::move(name), std::move(one_region));
    Compound root;
    root.add("MinecraftDataVersion", std::int32_t{3465});
    root.add("Regions", std::move(regions));
    return root;
}

// Fixes all three axes to Int. The writer tests also compare against it, as "Position", "Size" and
// "EnclosingSize" have the same x, y, z form.
Compound size3(std::int32_t x, std::int32_t y, std::int32_t z) { return xyz(x, y, z); }

// Returns a reference into c, so the caller must keep the outer tree alive, as the tests do by
// holding the written result in a variable. A missing key records a failure and gives the empty
// compound, which lets nested calls go on without a null dereference. That compound is static
// because a reference to a local one would dangle.
const Compound& sub(const Compound& c, std::string_view key) {
    const Value* v = c.find(key);
    EXPECT_NE(v, nullptr) << key;
    static const Compound kEmpty;
    return v != nullptr && v->compound() != nullptr ? *v->compound() : kEmpty;
}

TEST(PackedStates, BitsPerCell) {
    // The width is what the highest index, palette size minus one, needs, but at least 2. Four
    // entries end at index 3 (0b11) and stay at 2 bits, while five end at 4 (0b100) and take 3;
    // likewise 256 entries end at 255 and take 8 bits, and 257 take 9. The empty palette gets the
    // floor too.
    const std::vector<std::pair<std::size_t, unsigned>> cases = {
        {0, 2}, {1, 2}, {2, 2},  {3, 2},  {4, 2},   {5, 3},
        {8, 3}, {9, 4}, {16, 4}, {17, 5}, {256, 8}, {257, 9}};
    for (const auto& [palette, bits] : cases) EXPECT_EQ(packed_bits(palette), bits) << palette;
}

// Five states over 30 cells: 3 bits each, 90 bits in 2 words. Cell 20 sits at bits 60-62 of
// word 0; cell 21 (bits 63-65) has its lowest bit in bit 63 of word 0 and the other two in bits
// 0 and 1 of word 1; cell 29 sits at bits 23-25 of word 1.
TEST(Litematic, ValueAcrossAWordBoundary) {
    const std::uint64_t word0 = (std::uint64_t{1} << 62)     // cell 20 = 4 (0b100)
                                | (std::uint64_t{1} << 63);  // cell 21 = 3: its bit 0
    // Cell 29 starts at bit 29 * 3 = 87, which is bit 87 - 64 = 23 of this word, so the middle bit
    // of its value 2 lands on bit 24. The top bit of cell 21 would be bit 1 here and stays clear,
    // as 3 is 0b011.
    const std::uint64_t word1 = (std::uint64_t{1} << 0)      // cell 21 = 3: its bit 1
                                | (std::uint64_t{1} << 24);  // cell 29 = 2 (0b010)
    // NBT Longs are signed, so the words are carried over bit for bit; bit 63 of word 0 becomes
    // the sign.
    const nbt::LongArray words = {std::bit_cast<std::int64_t>(word0),
                                  std::bit_cast<std::int64_t>(word1)};

    auto read = read_litematic(file(region(size3(5, 2, 3), palette_of(5), words)));
    ASSERT_TRUE(read) << read.error().message();
    ASSERT_EQ(read->blocks.size(), 30U);
    std::vector<std::uint32_t> expected(30, 0);
    expected[20] = 4;
    expected[21] = 3;
    expected[29] = 2;
    EXPECT_EQ(read->blocks, expected);
    EXPECT_EQ(read->palette.size(), 5U);
    EXPECT_EQ(read->palette[4].name, "test:block_4");
    EXPECT_EQ(read->data_version, 3465);

    // The writer lays the same cells out in the same bits (word 0 stored as a negative Long).
    auto written = write_litematic(*read);
    ASSERT_TRUE(written) << written.error().message();
    // The region was read under the name "main", but the writer gives its single region a fixed
    // name of its own.
    const Compound& r = sub(sub(*written, "Regions"), "VEXORANE");
    const Value* states = r.find("BlockStates");
    ASSERT_NE(states, nullptr);
    // Whole words are compared, so this also requires the 38 unused bits after bit 89 to be
    // written as zero.
    EXPECT_EQ(*states->get<nbt::LongArray>(), words);
    EXPECT_LT(words[0], 0);
}

TEST(Litematic, OneStateStillTakesTwoBits) {
    SchematicData data;
    data.palette = {BlockState{"minecraft:stone", {}}};
    data.width = 4, data.height = 2, data.length = 4;  // 32 cells: exactly one word
    data.blocks.assign(32, 0);
    auto written = write_litematic(data);
    ASSERT_TRUE(written) << written.error().message();
    const Compound& r = sub(sub(*written, "Regions"), "VEXORANE");
    // 32 cells at 2 bits fill 64 bits exactly, so no spare second word may follow.
    EXPECT_EQ(*r.find("BlockStates")->get<nbt::LongArray>(), nbt::LongArray{0});

    // A 33rd cell needs a second word; when the array stops after one, it reads as index 0.
    EXPECT_EQ(pack_states(std::vector<std::uint32_t>(33, 0), packed_bits(1)).size(), 2U);

    // With 2 bits, a word of all ones holds 32 values of 3: refused against a 1-state palette.
    auto refused = read_litematic(file(region(size3(4, 2, 4), palette_of(1), {-1})));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(),
              "modpack error: litematic block data references an invalid palette entry");
    // The same word is valid here: four entries still mean 2 bits a cell, and 3 is now the index
    // of the last entry.
    auto two = read_litematic(file(region(size3(4, 2, 4), palette_of(4), {-1})));
    ASSERT_TRUE(two) << two.error().message();
    EXPECT_EQ(two->blocks, std::vector<std::uint32_t>(32, 3));
}

TEST(Litematic, NegativeSizesCountByMagnitude) {
    // The empty array is accepted, and all 3 * 2 * 4 = 24 cells read as index 0. Only the signs
    // differ from an ordinary size, so a product of the raw numbers would not show a missing
    // absolute value on a single axis; the three checks below do.
    auto read = read_litematic(file(region(size3(-3, 2, -4), palette_of(1), {})));
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(read->width, 3U);
    EXPECT_EQ(read->height, 2U);
    EXPECT_EQ(read->length, 4U);
    EXPECT_EQ(read->blocks.size(), 24U);
}

TEST(Litematic, ShortArrayReadsZeroAndLongerArrayIsIgnored) {
    // 5 states over 30 cells need 2 words; only word 0 is present, and it holds 4 in cell 0.
    auto shorter = read_litematic(file(region(size3(5, 2, 3), palette_of(5), {4})));
    ASSERT_TRUE(shorter) << shorter.error().message();
    // Cell 21 has its lowest bit in word 0 and the rest in the absent word, and cells 22 to 29 lie
    // wholly in the absent one. Missing bits count as zero, so cell 0 alone is non-zero.
    std::vector<std::uint32_t> expected(30, 0);
    expected[0] = 4;
    EXPECT_EQ(shorter->blocks, expected);

    // Words past the last cell are not looked at, whatever they hold.
    auto longer = read_litematic(file(region(size3(5, 2, 3), palette_of(5), {4, 0, -1, -1})));
    ASSERT_TRUE(longer) << longer.error().message();
    // A word of all ones would give indices of 7, which five entries do not cover, so reading
    // either extra word would turn this success into a refusal.
    EXPECT_EQ(longer->blocks, expected);

    // 7 (0b111) in cell 1 against 5 entries; bits of cell 30 onward (0b111 too) do not count.
    const std::uint64_t seven_in_cell_1 = std::uint64_t{7} << 3;
    // Three bits can hold up to 7 while the palette ends at 4, so the width alone does not keep an
    // index in range and each cell has to be checked.
    auto invalid = read_litematic(file(
        region(size3(5, 2, 3), palette_of(5), {std::bit_cast<std::int64_t>(seven_in_cell_1)})));
    ASSERT_FALSE(invalid);
    EXPECT_EQ(invalid.error().message(),
              "modpack error: litematic block data references an invalid palette entry");
    // The 30 cells end at bit 90, which is bit 26 of word 1. The 7 sits where a cell 30 would
    // start, inside a word that is needed, so the reader has to stop by cell count and not by
    // word.
    const std::uint64_t seven_after_the_cells = std::uint64_t{7} << (90 - 64);
    auto ignored = read_litematic(file(region(
        size3(5, 2, 3), palette_of(5), {0, std::bit_cast<std::int64_t>(seven_after_the_cells)})));
    EXPECT_TRUE(ignored) << ignored.error().message();
}

TEST(Litematic, DataVersionDefaultsWhenAbsentOrNotANumber) {
    // Besides an absent version and a String, the fallback covers a Long of 2^40, which does not
    // fit in 32 bits, and a Double, even one holding a whole number.
    const std::vector<std::optional<Value>> cases = {std::nullopt, Value{std::string("3700")},
                                                     Value{std::int64_t{1} << 40},
                                                     Value{nbt::Double::of(3700)}};
    for (const auto& version : cases) {
        Compound root = file(region(size3(1, 1, 1), palette_of(1), {0}));
        // file() has already put in 3465; without this the first case would not be an absent
        // version.
        root.erase("MinecraftDataVersion");
        if (version) root.add("MinecraftDataVersion", *version);
        auto read = read_litematic(root);
        ASSERT_TRUE(read) << read.error().message();
        EXPECT_EQ(read->data_version, 3955);
    }
}

// The first region in file order is read; a repeated key counts by its later entry, the region
// name and the region's own keys included.
TEST(Litematic, FirstRegionAndLaterDuplicates) {
    Compound regions;
    regions.add("first", region(size3(9, 9, 9), palette_of(1), {}));
    regions.add("second", region(size3(2, 1, 1), palette_of(1), {}));
    // The sizes tell the possible mistakes apart: 9x9x9 would mean the earlier "first" was used,
    // 2x1x1 that "second" was taken, and 1x1x1 that the earlier "Size" counted. The expected 1x2x1
    // means a repeated key keeps its first place in the order but takes its last value.
    Compound later = region(size3(1, 1, 1), palette_of(3), {2});
    later.add("Size", size3(1, 2, 1));
    regions.add("first", std::move(later));
    Compound root;
    root.add("Regions", Compound{});  // an earlier, empty "Regions" does not count
    root.add("Regions", std::move(regions));

    auto read = read_litematic(root);
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(read->width, 1U);
    EXPECT_EQ(read->height, 2U);
    EXPECT_EQ(read->palette.size(), 3U);
    // Three entries take 2 bits, so the word 2 (0b10) puts index 2 in cell 0 and leaves cell 1 at
    // 0.
    EXPECT_EQ(read->blocks, (std::vector<std::uint32_t>{2, 0}));
}

TEST(Litematic, Refusals) {
    // Takes a Value so that the region itself can be something other than a compound. The error
    // text says 'region' although the key here is "r".
    const auto with_region = [](Value r) {
        Compound regions;
        regions.add("r", std::move(r));
        Compound root;
        root.add("Regions", std::move(regions));
        return root;
    };
    // This and the next helper start from a readable 2x2x2 region and change one key, so a refusal
    // can only come from that change.
    const auto without = [](std::string_view key) {
        Compound r = region(size3(2, 2, 2), palette_of(2), {0});
        r.erase(key);
        return r;
    };
    const auto replaced = [](std::string_view key, Value value) {
        Compound r = region(size3(2, 2, 2), palette_of(2), {0});
        r.set(key, std::move(value));
        return r;
    };
    // An entry that is a compound but lacks "Name", so the palette list itself passes and the
    // entry is what gets refused.
    Compound no_name;
    no_name.add("Properties", Compound{});
    Compound regions_list_root;
    regions_list_root.add("Regions", List::empty_of(Kind::Compound));
    Compound empty_regions_root;
    empty_regions_root.add("Regions", Compound{});

    // Some rows sit on limits. A z of 2^31 is one past the largest Int and is "too large", whereas
    // a Double is not taken as a numeric field at all. 4096 * 4096 * 5 is 83,886,080 cells, too
    // many though each side is modest. The magnitude of INT32_MIN, 2^31, does not fit an Int, so
    // it must be taken in a wider type. An empty palette counts as present, and fails only when
    // index 0 finds no entry.
    const std::vector<std::pair<Compound, std::string>> cases = {
        {Compound{}, "schematic is missing 'Regions'"},
        {regions_list_root, "schematic field 'Regions' is not a compound"},
        {empty_regions_root, "litematic contains no regions"},
        {with_region(std::int32_t{1}), "schematic field 'region' is not a compound"},
        {with_region(Compound{}), "litematic has no size"},
        {with_region(without("Size")), "litematic has no size"},
        {with_region(replaced("Size", nbt::IntArray{2, 2, 2})),
         "schematic field 'Size' is not a compound"},
        {with_region(replaced("Size", Compound{})), "schematic is missing numeric field 'x'"},
        {with_region(replaced("Size", xyz(std::int32_t{2}, nbt::Double::of(2.0), std::int32_t{2}))),
         "schematic is missing numeric field 'y'"},
        {with_region(
             replaced("Size", xyz(std::int32_t{2}, std::int32_t{2}, std::int64_t{1} << 31))),
         "'z' is too large"},
        {with_region(replaced("Size", size3(2, 0, 2))), "schematic dimensions must be positive"},
        {with_region(replaced("Size", size3(4096, -4096, 5))),
         "schematic is too large to convert safely"},
        {with_region(replaced("Size", size3(INT32_MIN, 1, 1))),
         "schematic is too large to convert safely"},
        {with_region(without("BlockStatePalette")), "litematic has no block palette"},
        {with_region(replaced("BlockStatePalette", Compound{})), "litematic has no block palette"},
        {with_region(replaced("BlockStatePalette", List::of(Kind::Compound, {no_name}))),
         "palette entry has no block name"},
        {with_region(without("BlockStates")), "litematic has no block states"},
        {with_region(replaced("BlockStates", nbt::IntArray{0, 0})),
         "litematic has no block states"},
        {with_region(replaced("BlockStatePalette", List::empty_of(Kind::Compound))),
         "litematic block data references an invalid palette entry"},
    };
    for (const auto& [root, text] : cases) {
        auto read = read_litematic(root);
        ASSERT_FALSE(read) << text;
        // The table holds the text without the "modpack error: " prefix, which message() carries
        // for this kind of error.
        EXPECT_TRUE(read.error().is(CoreError::Kind::Modpack)) << text;
        EXPECT_EQ(read.error().message(), "modpack error: " + text);
    }
}

// Block entities and entities come from the region's lists through the shared converters,
// relative to the region, with its "Position" not applied; unreadable elements are skipped.
TEST(Litematic, BlockEntitiesAndEntities) {
    Compound chest;
    chest.add("id", std::string("minecraft:chest"));
    chest.add("x", std::int32_t{1});
    chest.add("y", std::int32_t{0});
    chest.add("z", std::int32_t{1});
    Compound no_z = chest;
    no_z.erase("z");
    Compound stand;
    stand.add("id", std::string("minecraft:armor_stand"));
    stand.add("Pos", List::of(Kind::Double,
                              {nbt::Double::of(0.5), nbt::Double::of(1.0), nbt::Double::of(1.5)}));
    Compound bad_pos = stand;
    // Three elements, as a position should have, but of kind Short, so the count is right and the
    // element kind is what makes it unreadable.
    bad_pos.set("Pos", List::of(Kind::Short, {std::int16_t{0}, std::int16_t{0}, std::int16_t{0}}));

    Compound r = region(size3(2, 2, 2), palette_of(2), {0});
    r.add("TileEntities", List::of(Kind::Compound, {chest, no_z}));
    // The unreadable entity comes first, so the reader has to skip it and go on rather than stop
    // at it.
    r.add("Entities", List::of(Kind::Compound, {bad_pos, stand}));
    auto read = read_litematic(file(std::move(r)));
    ASSERT_TRUE(read) << read.error().message();
    ASSERT_EQ(read->block_entities.size(), 1U);
    // Adding the region's position would give x = 1 + 7 = 8 and z = 1 + 12 = 13.
    EXPECT_EQ(read->block_entities[0].x, 1);
    EXPECT_EQ(read->block_entities[0].z, 1);
    // The coordinates live in the fields only; the reader takes them out of the nbt, so there is
    // no second copy to disagree with them.
    EXPECT_EQ(read->block_entities[0].nbt.find("x"), nullptr);
    ASSERT_EQ(read->entities.size(), 1U);
    EXPECT_EQ(read->entities[0].id, "minecraft:armor_stand");
    EXPECT_EQ(read->entities[0].pos, (std::array<double, 3>{0.5, 1.0, 1.5}));

    // Lists of another kind mean none.
    Compound plain = region(size3(1, 1, 1), palette_of(1), {0});
    // The value is a complete chest, but a bare compound is not a list, so it is ignored without
    // failing the read.
    plain.add("TileEntities", chest);
    plain.add("Entities", std::int32_t{0});
    auto none = read_litematic(file(std::move(plain)));
    ASSERT_TRUE(none) << none.error().message();
    EXPECT_TRUE(none->block_entities.empty());
    EXPECT_TRUE(none->entities.empty());

    // Written back: x, y, z as Int on the block entity, "Pos" as 3 Double and "id" on the entity.
    auto written = write_litematic(*read);
    ASSERT_TRUE(written) << written.error().message();
    const Compound& out = sub(sub(*written, "Regions"), "VEXORANE");
    const List* tiles = out.find("TileEntities")->list();
    ASSERT_NE(tiles, nullptr);
    ASSERT_EQ(tiles->size(), 1U);
    const Compound tile = *tiles->at(0).compound();
    EXPECT_EQ(tile.find("id")->string() ? *tile.find("id")->string() : "", "minecraft:chest");
    // Reading removed these keys from the nbt, so the writer has to put them back from the fields.
    EXPECT_EQ(*tile.find("x"), Value{std::int32_t{1}});
    EXPECT_EQ(*tile.find("z"), Value{std::int32_t{1}});
    const List* entities = out.find("Entities")->list();
    ASSERT_EQ(entities->size(), 1U);
    const Compound entity = *entities->at(0).compound();
    EXPECT_EQ(*entity.find("id"), Value{std::string("minecraft:armor_stand")});
    EXPECT_EQ(entity.find("Pos")->list()->element, Kind::Double);
}

TEST(Litematic, WrittenLayout) {
    SchematicData data;
    data.palette = {BlockState{"minecraft:air", {}}};
    data.width = 2, data.height = 2, data.length = 2;
    data.blocks.assign(8, 0);
    // Neither the fallback 3955 nor the 3465 of file(), so finding it in the output and again
    // after reading shows that it was carried through.
    data.data_version = 3700;
    auto written = write_litematic(data);
    ASSERT_TRUE(written) << written.error().message();
    EXPECT_EQ(*written->find("Version"), Value{std::int32_t{6}});
    EXPECT_EQ(*written->find("SubVersion"), Value{std::int32_t{1}});
    EXPECT_EQ(*written->find("MinecraftDataVersion"), Value{std::int32_t{3700}});

    const Compound& metadata = sub(*written, "Metadata");
    EXPECT_EQ(*metadata.find("Name"), Value{std::string("Converted by VEXORANE")});
    EXPECT_EQ(*metadata.find("RegionCount"), Value{std::int32_t{1}});
    // All eight cells are air, so this number is the volume 2 * 2 * 2 and not a count of solid
    // blocks.
    EXPECT_EQ(*metadata.find("TotalBlocks"), Value{std::int32_t{8}});
    EXPECT_EQ(sub(metadata, "EnclosingSize"), size3(2, 2, 2));

    const Compound& regions = sub(*written, "Regions");
    ASSERT_EQ(regions.entries.size(), 1U);
    EXPECT_EQ(regions.entries[0].name, "VEXORANE");
    const Compound& r = sub(regions, "VEXORANE");
    EXPECT_EQ(sub(r, "Position"), size3(0, 0, 0));
    EXPECT_EQ(sub(r, "Size"), size3(2, 2, 2));
    // With nothing to store, both lists are still written, and the empty "TileEntities" keeps
    // Compound as its element kind.
    EXPECT_EQ(r.find("TileEntities")->list()->element, Kind::Compound);
    EXPECT_TRUE(r.find("Entities")->list()->empty());

    auto back = read_litematic(*written);
    ASSERT_TRUE(back) << back.error().message();
    EXPECT_EQ(back->palette, data.palette);
    EXPECT_EQ(back->blocks, data.blocks);
    EXPECT_EQ(back->data_version, 3700);
}

}  // namespace
}  // namespace vexora
