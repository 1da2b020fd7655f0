// Palette entries of schematics: the name, String properties kept and others dropped, and the
// two refusals, the first of which stops a whole palette.
#include "vexora-core/schematic_convert/palette_entry.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexora {
namespace {

using nbt::Compound;
using nbt::Value;

// The name is taken as a Value so that a case can pass one of the wrong kind, such as an Int.
// Properties are added only when with_properties is true. Without the flag the argument is
// dropped, which keeps an entry with no "Properties" key distinct from one whose compound is
// empty.
Value block(Value name, Compound properties = {}, bool with_properties = false) {
    Compound entry;
    entry.add("Name", std::move(name));
    if (with_properties) entry.add("Properties", std::move(properties));
    return entry;
}

TEST(PaletteEntry, NameWithoutProperties) {
    auto read = read_palette_entry(block(std::string("minecraft:air")));
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(read->name, "minecraft:air");
    EXPECT_TRUE(read->properties.empty());
}

TEST(PaletteEntry, KeepsOnlyStringProperties) {
    Compound properties;
    properties.add("facing", std::string("north"));
    // A Byte and a Compound stand beside the String here. Both must vanish from the result without
    // causing a refusal, so three properties go in and one comes out.
    properties.add("waterlogged", std::int8_t{1});
    properties.add("half", Compound{});
    auto read = read_palette_entry(block(std::string("minecraft:oak_stairs"), properties, true));
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(read->properties,
              (std::unordered_map<std::string, std::string>{{"facing", "north"}}));
}

TEST(PaletteEntry, PropertiesThatAreNoCompoundGiveNone) {
    Compound entry;
    // An empty String still counts as a name. A name is refused when it is absent or of another
    // kind, not when it has no characters.
    entry.add("Name", std::string(""));
    entry.add("Properties", std::string("facing=north"));
    auto read = read_palette_entry(entry);
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(read->name, "");
    EXPECT_TRUE(read->properties.empty());
}

TEST(PaletteEntry, RepeatedKeysTakeTheLaterValue) {
    Compound first_properties;
    first_properties.add("axis", std::string("x"));
    Compound properties;
    properties.add("axis", std::string("y"));
    properties.add("axis", std::string("z"));
    Compound entry;
    entry.add("Name", std::string("minecraft:stone"));
    entry.add("Properties", first_properties);
    // Both keys are now present twice, and "axis" is repeated inside the second compound as well.
    // The expected "z" is therefore the last value of the last compound, after "x" and "y".
    entry.add("Name", std::string("minecraft:oak_log"));
    entry.add("Properties", properties);
    auto read = read_palette_entry(entry);
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(read->name, "minecraft:oak_log");
    EXPECT_EQ(read->properties, (std::unordered_map<std::string, std::string>{{"axis", "z"}}));

    // A later Name that is not a String hides the earlier one.
    Compound hidden;
    hidden.add("Name", std::string("minecraft:stone"));
    hidden.add("Name", std::int32_t{1});
    // The lookup does not fall back to "minecraft:stone" once the later entry turns out to be an
    // Int.
    EXPECT_FALSE(read_palette_entry(hidden));
}

TEST(PaletteEntry, Refusals) {
    Compound lower;  // keys match with case
    lower.add("name", std::string("minecraft:stone"));
    const std::vector<std::pair<Value, std::string>> cases = {
        {std::int32_t{3}, "modpack error: schematic field 'palette entry' is not a compound"},
        {nbt::List::empty_of(nbt::Kind::End),
         "modpack error: schematic field 'palette entry' is not a compound"},
        {block(std::int32_t{1}), "modpack error: palette entry has no block name"},
        {Compound{}, "modpack error: palette entry has no block name"},
        {lower, "modpack error: palette entry has no block name"},
    };
    for (const auto& [value, message] : cases) {
        auto read = read_palette_entry(value);
        // The assertion must hold before error() is read, because a successful result carries no
        // error. It also ends the test at the first row that fails.
        ASSERT_FALSE(read) << message;
        EXPECT_EQ(read.error().message(), message);
    }
}

TEST(Palette, KeepsOrderAndStopsAtTheFirstBadEntry) {
    auto good = nbt::List::of(nbt::Kind::Compound, {block(std::string("minecraft:stone")),
                                                    block(std::string("minecraft:dirt"))});
    auto read = read_palette(good);
    ASSERT_TRUE(read) << read.error().message();
    // The size is asserted first because the next line indexes element 1.
    ASSERT_EQ(read->size(), 2u);
    EXPECT_EQ((*read)[1].name, "minecraft:dirt");

    // A list of mixed kinds, as a damaged file could hold: the third entry is an Int.
    auto bad =
        nbt::List::of(nbt::Kind::Compound, {block(std::string("minecraft:stone")),
                                            block(std::string("minecraft:dirt")), std::int32_t{7}});
    // Two good entries come before the bad one, yet the caller gets only the error and no
    // shortened palette.
    auto refused = read_palette(bad);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(),
              "modpack error: schematic field 'palette entry' is not a compound");

    // A list made of Ints alone is refused too. Only the refusal is checked here, not its text.
    auto ints = nbt::List::of(nbt::Kind::Int, {std::int32_t{1}});
    EXPECT_FALSE(read_palette(ints));
}

}  // namespace
}  // namespace vexora
