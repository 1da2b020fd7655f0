// The helpers every schematic format shares: integer and compound fields, the size check,
// block state texts both ways and the palette as NBT.
#include "vexora-core/schematic_convert/schematic_model.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace vexora {
namespace {

using Properties = std::unordered_map<std::string, std::string>;

// Every row holds either the number it must read as or the full text of the error. The Long rows
// sit on both edges of 32 bits: 2147483647 and -2147483648 pass, and one step further either way
// is refused, not cut down to 32 bits.
TEST(SchematicModel, NumericFieldTable) {
    struct Case {
        const char* label;
        std::optional<nbt::Value> value;  // none: the field is missing
        std::optional<std::int32_t> number;
        std::string error;
    };
    // Float, Double and String fields get the same message as an absent one, so a field of the
    // wrong kind counts as missing. Only a Long outside the range has a message of its own.
    const std::string missing = "modpack error: schematic is missing numeric field 'Width'";
    const std::vector<Case> cases = {
        {"Byte keeps its sign", nbt::Value{std::int8_t{-3}}, -3, ""},
        {"Short keeps its sign", nbt::Value{std::int16_t{-30000}}, -30000, ""},
        {"Int", nbt::Value{std::int32_t{std::numeric_limits<std::int32_t>::min()}},
         std::numeric_limits<std::int32_t>::min(), ""},
        {"Long that fits", nbt::Value{std::int64_t{2'147'483'647}}, 2'147'483'647, ""},
        {"negative Long that fits", nbt::Value{std::int64_t{-2'147'483'648}}, -2'147'483'647 - 1,
         ""},
        {"Long past 32 bits", nbt::Value{std::int64_t{2'147'483'648}}, std::nullopt,
         "modpack error: 'Width' is too large"},
        {"Long below 32 bits", nbt::Value{std::int64_t{-2'147'483'649}}, std::nullopt,
         "modpack error: 'Width' is too large"},
        {"Float", nbt::Value{nbt::Float::of(3.0f)}, std::nullopt, missing},
        {"Double", nbt::Value{nbt::Double::of(3.0)}, std::nullopt, missing},
        {"String", nbt::Value{std::string("3")}, std::nullopt, missing},
        {"missing", std::nullopt, std::nullopt, missing},
    };
    for (const auto& c : cases) {
        // A null pointer stands for a field that is absent. Otherwise the pointer leads to the
        // value inside the row, which outlives the call.
        auto read = numeric_field(c.value ? &*c.value : nullptr, "Width");
        if (c.number) {
            // The assertion has to come before the dereference below, since a failed result holds
            // no number to read.
            ASSERT_TRUE(read) << c.label << ": " << read.error().message();
            EXPECT_EQ(*read, *c.number) << c.label;
        } else {
            ASSERT_FALSE(read) << c.label;
            EXPECT_TRUE(read.error().is(CoreError::Kind::Modpack)) << c.label;
            EXPECT_EQ(read.error().message(), c.error) << c.label;
        }
    }
}

// A compound passes through, while a value of another kind and a null pointer are both refused
// with one message that names the field.
TEST(SchematicModel, CompoundField) {
    const nbt::Value compound{nbt::Compound{}};
    auto read = compound_field(&compound, "Regions");
    ASSERT_TRUE(read);
    // The right side is what compound() returns for the very value passed in, not a second
    // compound built for the comparison.
    EXPECT_EQ(*read, compound.compound());
    const nbt::Value list{nbt::List::empty_of(nbt::Kind::Compound)};
    // The cast is needed because a braced list in a range-for must deduce one element type, and a
    // bare nullptr has a different type from &list.
    for (const nbt::Value* value : {&list, static_cast<const nbt::Value*>(nullptr)}) {
        auto refused = compound_field(value, "Regions");
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().message(),
                  "modpack error: schematic field 'Regions' is not a compound");
    }
}

// The limit is 67108864 cells: 4096 x 4 x 4096 reaches it exactly and passes, while 67108865 x 1 x
// 1 is one cell over and fails. 65536 cubed is 2^48, whose low 32 bits are all zero, so a product
// cut to 32 bits would look like no cells at all.
TEST(SchematicModel, CheckDimensionsTable) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct Case {
        std::int32_t w, h, l;
        std::uint64_t cells;  // 0: refused
        std::string error;
    };
    // The sign is judged side by side, not on the product. -4096 x -4096 x 4 gives 67108864, which
    // is within the limit, yet the row expects this message.
    const std::string positive = "modpack error: schematic dimensions must be positive";
    const std::string large = "modpack error: schematic is too large to convert safely";
    const std::vector<Case> cases = {
        {1, 1, 1, 1, ""},
        {4096, 4, 4096, 67'108'864, ""},
        {4096, 5, 4096, 0, large},
        {67'108'865, 1, 1, 0, large},
        {kMax, kMax, kMax, 0, large},        // the product passes 64 bits
        {65'536, 65'536, 65'536, 0, large},  // exactly 2^48
        {0, 1, 1, 0, positive},
        {1, 0, 1, 0, positive},
        {1, 1, 0, 0, positive},
        {-1, 10, 10, 0, positive},
        {10, std::numeric_limits<std::int32_t>::min(), 10, 0, positive},
        {-4096, -4096, 4, 0, positive},  // a positive product of negative sizes
    };
    for (const auto& c : cases) {
        auto extent = check_dimensions(c.w, c.h, c.l);
        if (c.cells != 0) {
            ASSERT_TRUE(extent) << c.w << "x" << c.h << "x" << c.l;
            // The extent holds unsigned sides. The casts change no value here, because rows that
            // reach this branch have positive sides.
            EXPECT_EQ(extent->width, static_cast<std::uint32_t>(c.w));
            EXPECT_EQ(extent->height, static_cast<std::uint32_t>(c.h));
            EXPECT_EQ(extent->length, static_cast<std::uint32_t>(c.l));
            EXPECT_EQ(extent->cells, c.cells);
        } else {
            ASSERT_FALSE(extent) << c.w << "x" << c.h << "x" << c.l;
            EXPECT_EQ(extent.error().message(), c.error) << c.w << "x" << c.h << "x" << c.l;
        }
    }
}

// Parsing never reports an error: odd input still yields a state. A part without "=" is dropped,
// as "b" is in "a[b,c=d]]", and every "]" at the end goes, so c reads as "d". A "]" further in
// stays part of the value, as the last row shows.
TEST(SchematicModel, ParseBlockStateTable) {
    struct Case {
        std::string text;
        std::string name;
        Properties properties;
    };
    const std::vector<Case> cases = {
        {"minecraft:chest[facing=north,type=single]",
         "minecraft:chest",
         {{"facing", "north"}, {"type", "single"}}},
        {"minecraft:stone", "minecraft:stone", {}},
        {"a[b,c=d]]", "a", {{"c", "d"}}},
        {"a[k=1,k=2]", "a", {{"k", "2"}}},      // the later part wins
        {"a[ k = v ]", "a", {{" k ", " v "}}},  // taken as they stand
        {"a[k=v=w]", "a", {{"k", "v=w"}}},      // split at the first "="
        {"a[=v,k=]", "a", {{"", "v"}, {"k", ""}}},
        {"a[]", "a", {}},
        {"a[", "a", {}},
        {"[k=v]", "", {{"k", "v"}}},
        {"", "", {}},
        {"a[k=v][x=y]", "a", {{"k", "v][x=y"}}},  // only the first "[" opens
    };
    for (const auto& c : cases) {
        const BlockState state = parse_block_state(c.text);
        EXPECT_EQ(state.name, c.name) << c.text;
        // The properties are an unordered map, so this compares pairs and not the order in which
        // the text listed them.
        EXPECT_EQ(state.properties, c.properties) << c.text;
    }
}

// The properties sit in an unordered map with no fixed order, so sorting is what makes the text
// repeatable. Bytes must compare as unsigned: 0xC3 read as a signed char is -61 and would sort
// before "B", which is 66, instead of last.
TEST(SchematicModel, BlockStateTextSortsKeysByByte) {
    EXPECT_EQ(
        block_state_text({"minecraft:oak_stairs", {{"waterlogged", "false"}, {"facing", "east"}}}),
        "minecraft:oak_stairs[facing=east,waterlogged=false]");
    EXPECT_EQ(block_state_text({"minecraft:air", {}}), "minecraft:air");
    // Upper case sorts before lower case, and a byte above 0x7F after both.
    EXPECT_EQ(block_state_text({"x", {{"b", "1"}, {"B", "2"}, {"\xC3\xA9", "3"}, {"a", "4"}}}),
              "x[B=2,a=4,b=1,\xC3\xA9=3]");
    // Text and parse agree.
    const BlockState door{"minecraft:oak_door",
                          {{"half", "upper"}, {"facing", "north"}, {"open", "false"}}};
    // The keys of this state are given out of order, so the trip through sorted text must still
    // end in an equal state.
    EXPECT_EQ(parse_block_state(block_state_text(door)), door);
}

TEST(SchematicModel, PaletteToNbt) {
    const std::vector<BlockState> palette = {
        {"minecraft:air", {}},
        {"minecraft:oak_log", {{"axis", "y"}}},
    };
    // The list carries one compound per state in palette order, which matters because cells refer
    // to states by their index.
    const nbt::List list = palette_to_nbt(palette);
    EXPECT_EQ(list.element, nbt::Kind::Compound);
    ASSERT_EQ(list.size(), 2u);

    nbt::Compound air;
    air.add("Name", std::string("minecraft:air"));  // no "Properties" without properties
    // The whole entry is compared, so an added empty "Properties" compound would fail here as
    // well.
    EXPECT_EQ(list.at(0), nbt::Value{air});

    nbt::Compound properties;
    properties.add("axis", std::string("y"));
    nbt::Compound log;
    log.add("Name", std::string("minecraft:oak_log"));
    log.add("Properties", properties);
    EXPECT_EQ(list.at(1), nbt::Value{log});

    // Read back, it is the same palette.
    auto read = read_palette(list);
    ASSERT_TRUE(read) << read.error().message();
    // Equality of the vectors covers the order of the states too, so the index of each state
    // survives the trip.
    EXPECT_EQ(*read, palette);
}

}  // namespace
}  // namespace vexora
