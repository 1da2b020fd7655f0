// Block entities and entities in each format's layout: what each reader takes out of an element,
// which elements are left out, and what each writer puts back.
#include "vexora-core/schematic_convert/schematic_elements.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vexora {
namespace {

using nbt::Compound;
using nbt::Kind;
using nbt::List;
using nbt::Value;

// Takes the entries as listed, repeated keys included, which the tests on repeats and stale
// positions depend on.
Compound compound(std::vector<nbt::Entry> entries) { return Compound{std::move(entries)}; }

List doubles(double x, double y, double z) {
    return List{Kind::Double, std::vector<nbt::Double>{nbt::Double::of(x), nbt::Double::of(y),
                                                       nbt::Double::of(z)}};
}

TEST(SchematicElements, EntityPositionTable) {
    using Pos = std::optional<std::array<double, 3>>;
    const Value string_first =
        List::of(Kind::String, {std::string("1"), std::string("2"), std::string("3")});
    // Doubles, Floats and Ints are accepted when there are at least three. The other integer kinds
    // give no position even though their values would fit, and neither does an IntArray, although
    // a Sponge block entity may use one.
    const std::vector<std::pair<Value, Pos>> cases = {
        {doubles(0.5, -1.25, 3), Pos{{0.5, -1.25, 3}}},
        {List{Kind::Float,
              std::vector<nbt::Float>{nbt::Float::of(1.5f), nbt::Float::of(2), nbt::Float::of(-3)}},
         Pos{{1.5, 2, -3}}},
        {List{Kind::Int, std::vector<std::int32_t>{-7, 0, 9}}, Pos{{-7, 0, 9}}},
        {List{Kind::Double, std::vector<nbt::Double>{nbt::Double::of(1), nbt::Double::of(2),
                                                     nbt::Double::of(3), nbt::Double::of(4)}},
         Pos{{1, 2, 3}}},  // elements past the third are not looked at
        {List{Kind::Long, std::vector<std::int64_t>{1, 2, 3}}, std::nullopt},
        {List{Kind::Short, std::vector<std::int16_t>{1, 2, 3}}, std::nullopt},
        {List{Kind::Byte, std::vector<std::int8_t>{1, 2, 3}}, std::nullopt},
        {List{Kind::Double, std::vector<nbt::Double>{nbt::Double::of(1), nbt::Double::of(2)}},
         std::nullopt},
        {string_first, std::nullopt},
        {nbt::IntArray{1, 2, 3}, std::nullopt},
        {Compound{}, std::nullopt},
    };
    // The argument is a pointer, so the result of a key lookup can be passed straight in. The row
    // index serves as the label.
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(entity_position(&cases[i].first), cases[i].second) << i;
    // A null pointer, which stands for an absent key, gives no position instead of being
    // dereferenced.
    EXPECT_EQ(entity_position(nullptr), std::nullopt);
}

// Elements every reader leaves out, each for the converter that reads its layout.
TEST(SchematicElements, ElementsLeftOutTable) {
    using Reader = std::function<bool(const Value&)>;
    // The readers return different optional types. Reducing each to whether it holds a value lets
    // one table cover all five.
    const Reader sponge_be = [](const Value& v) { return sponge_block_entity(v).has_value(); };
    const Reader tile = [](const Value& v) { return tile_entity(v).has_value(); };
    const Reader sponge_e = [](const Value& v) { return sponge_entity(v).has_value(); };
    const Reader plain = [](const Value& v) { return plain_entity(v).has_value(); };
    const Reader structure = [](const Value& v) { return structure_entity(v).has_value(); };
    // Three Longs are enough for a Sponge block entity, as a later test shows, but none of the
    // entity readers takes them.
    const Value long_pos = List{Kind::Long, std::vector<std::int64_t>{1, 2, 3}};
    const Value two_pos =
        List{Kind::Double, std::vector<nbt::Double>{nbt::Double::of(1), nbt::Double::of(2)}};
    struct Case {
        const char* label;
        Reader reader;
        Value element;
    };
    // The rows break one requirement at a time. The large Longs, 2^40 and 2^33, both have 32 zero
    // low bits, so a plain cut to 32 bits would turn them into coordinate 0 and place the block
    // entity in a wrong cell. The blockPos row shows that the block position is no substitute for
    // a missing "pos".
    const std::vector<Case> cases = {
        {"block entity not a compound", sponge_be, std::int32_t{1}},
        {"block entity without Pos", sponge_be, compound({{"Id", std::string("minecraft:chest")}})},
        {"block entity Pos of two numbers", sponge_be,
         compound({{"Pos", List{Kind::Int, std::vector<std::int32_t>{1, 2}}}})},
        {"block entity Pos starting with a String", sponge_be,
         compound({{"Pos", List::of(Kind::String,
                                    {std::string("1"), std::string("2"), std::string("3")})}})},
        {"block entity Pos of Longs past 32 bits", sponge_be,
         compound(
             {{"Pos", List{Kind::Long, std::vector<std::int64_t>{1, 2, std::int64_t{1} << 40}}}})},
        {"block entity Pos IntArray of two", sponge_be, compound({{"Pos", nbt::IntArray{1, 2}}})},
        {"block entity Pos of Doubles", sponge_be, compound({{"Pos", doubles(1, 2, 3)}})},
        {"tile entity without z", tile, compound({{"x", std::int32_t{1}}, {"y", std::int32_t{1}}})},
        {"tile entity with a Double x", tile,
         compound({{"x", nbt::Double::of(1)}, {"y", std::int32_t{1}}, {"z", std::int32_t{1}}})},
        {"tile entity with a too large Long", tile,
         compound({{"x", std::int64_t{1} << 33}, {"y", std::int32_t{1}}, {"z", std::int32_t{1}}})},
        {"tile entity not a compound", tile, std::string("chest")},
        {"Sponge entity with Long Pos", sponge_e,
         compound({{"Pos", long_pos}, {"Id", std::string("a")}})},
        {"Sponge entity with two numbers", sponge_e, compound({{"Pos", two_pos}})},
        {"plain entity with Long Pos", plain,
         compound({{"Pos", long_pos}, {"id", std::string("a")}})},
        {"plain entity with two numbers", plain, compound({{"Pos", two_pos}})},
        {"plain entity with a lower-case pos", plain, compound({{"pos", doubles(1, 2, 3)}})},
        {"structure entity with Long pos", structure,
         compound({{"pos", long_pos}, {"nbt", Compound{}}})},
        {"structure entity with only blockPos", structure,
         compound({{"blockPos", List{Kind::Int, std::vector<std::int32_t>{1, 2, 3}}}})},
        {"structure entity not a compound", structure, doubles(1, 2, 3)},
    };
    // The readers report a bad element by an empty optional, with no error text to compare.
    for (const auto& c : cases) EXPECT_FALSE(c.reader(c.element)) << c.label;
}

TEST(SchematicElements, SpongeBlockEntityKeepsTheWholeElement) {
    const Compound data = compound({{"Items", List::empty_of(Kind::Compound)}});
    const Compound element = compound(
        {{"Pos", nbt::IntArray{1, 2, 3}}, {"Id", std::string("minecraft:chest")}, {"Data", data}});
    auto read = sponge_block_entity(element);
    ASSERT_TRUE(read);
    EXPECT_EQ(std::tie(read->x, read->y, read->z), std::make_tuple(1, 2, 3));
    // Nothing is unwrapped or removed: "Pos", "Id" and "Data" all stay in the data, unlike in the
    // classic layout, where the coordinates are taken out.
    EXPECT_EQ(read->nbt, element);

    // Written as litematic: the Sponge keys stay and the cell goes into x, y and z.
    const Compound written = tile_entity_element(*read);
    // This writer sets x, y and z and touches nothing else, so "Pos" survives beside them and
    // "Data" is not unfolded into the element.
    EXPECT_EQ(written, compound({{"Pos", nbt::IntArray{1, 2, 3}},
                                 {"Id", std::string("minecraft:chest")},
                                 {"Data", data},
                                 {"x", std::int32_t{1}},
                                 {"y", std::int32_t{2}},
                                 {"z", std::int32_t{3}}}));

    // A List position is read through the integer kinds, a Long that fits included.
    auto listed = sponge_block_entity(compound(
        {{"Pos", List::of(Kind::Long, {std::int64_t{-4}, std::int64_t{5}, std::int64_t{6}})}}));
    // All three Longs fit in 32 bits, the negative one too, so the element is kept where one with
    // 2^40 was left out.
    ASSERT_TRUE(listed);
    EXPECT_EQ(std::tie(listed->x, listed->y, listed->z), std::make_tuple(-4, 5, 6));
}

TEST(SchematicElements, ClassicTileEntityLosesItsCoordinates) {
    // The coordinates use three different integer kinds on purpose. Each is read by its value, and
    // the record then holds plain numbers.
    const Compound element = compound({{"id", std::string("minecraft:sign")},
                                       {"x", std::int32_t{4}},
                                       {"y", std::int16_t{0}},
                                       {"z", std::int8_t{1}},
                                       {"Text1", std::string("hi")}});
    auto read = tile_entity(element);
    ASSERT_TRUE(read);
    EXPECT_EQ(std::tie(read->x, read->y, read->z), std::make_tuple(4, 0, 1));
    // The cell now lives only in the record's x, y and z. A writer has to put it back, or the
    // position is lost.
    EXPECT_EQ(read->nbt,
              compound({{"id", std::string("minecraft:sign")}, {"Text1", std::string("hi")}}));

    // The cell comes back as a "Pos" IntArray alone. The lower-case "id" is carried over as it is,
    // and no "Id" is made from it.
    EXPECT_EQ(sponge_block_entity_element(*read), compound({{"id", std::string("minecraft:sign")},
                                                            {"Text1", std::string("hi")},
                                                            {"Pos", nbt::IntArray{4, 0, 1}}}));
}

TEST(SchematicElements, WrittenPositionsReplaceStaleEntries) {
    // Data carried from another format may already hold the keys a writer sets: the set value
    // replaces the first and drops the repeats.
    const SchematicBlockEntity stale{
        compound({{"x", std::int32_t{9}}, {"Pos", nbt::IntArray{9, 9, 9}}, {"x", std::int32_t{8}}}),
        1, 2, 3};
    // The first x turns from 9 into 1 and the second, 8, disappears. "Pos" is not a key of this
    // layout, so its old 9, 9, 9 stays, while y and z are new.
    EXPECT_EQ(tile_entity_element(stale), compound({{"x", std::int32_t{1}},
                                                    {"Pos", nbt::IntArray{9, 9, 9}},
                                                    {"y", std::int32_t{2}},
                                                    {"z", std::int32_t{3}}}));
    // The same record in the other layout: now only "Pos" is replaced, and both x entries remain,
    // repeat included.
    EXPECT_EQ(sponge_block_entity_element(stale), compound({{"x", std::int32_t{9}},
                                                            {"Pos", nbt::IntArray{1, 2, 3}},
                                                            {"x", std::int32_t{8}}}));
}

TEST(SchematicElements, RepeatedKeysTakeTheLaterValue) {
    auto tile = tile_entity(compound({{"x", std::int32_t{1}},
                                      {"y", std::int32_t{2}},
                                      {"z", std::int32_t{3}},
                                      {"x", std::int32_t{7}}}));
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->x, 7);
    // Both x entries must go, not just the one whose value was used. A leftover x of 1 would
    // contradict the record's 7.
    EXPECT_TRUE(tile->nbt.entries.empty());

    auto entity = plain_entity(compound({{"Pos", doubles(1, 1, 1)},
                                         {"id", std::string("a")},
                                         {"Pos", doubles(2, 2, 2)},
                                         {"id", std::string("b")}}));
    ASSERT_TRUE(entity);
    // Position and id each come from their last entry, so the first pair, 1, 1, 1 and "a", has no
    // effect.
    EXPECT_EQ(entity->pos, (std::array<double, 3>{2, 2, 2}));
    EXPECT_EQ(entity->id, "b");
}

TEST(SchematicElements, SpongeEntityTakesDataOrTheWholeElement) {
    const Compound data = compound({{"Health", nbt::Float::of(20)}});
    auto with_data = sponge_entity(compound({{"Pos", doubles(1.5, 2, 3)},
                                             {"Id", std::string("minecraft:armor_stand")},
                                             {"Data", data}}));
    ASSERT_TRUE(with_data);
    EXPECT_EQ(with_data->id, "minecraft:armor_stand");
    EXPECT_EQ(with_data->pos, (std::array<double, 3>{1.5, 2, 3}));
    // With a "Data" compound the record holds that compound alone. "Pos" and "Id" are kept only in
    // the record's own fields.
    EXPECT_EQ(with_data->nbt, data);

    const Compound bare =
        compound({{"Pos", doubles(0, 0, 0)}, {"Id", std::int32_t{5}}, {"Data", std::string("x")}});
    // Only the position is required. "Data" is a String here, so the whole element becomes the
    // data, and the Int under "Id" leaves the id empty instead of causing the element to be
    // dropped.
    auto without = sponge_entity(bare);
    ASSERT_TRUE(without);
    EXPECT_EQ(without->id, "");  // an Id that is not a String
    EXPECT_EQ(without->nbt, bare);

    // Written back: Pos, Id and Data, whatever the record holds.
    EXPECT_EQ(sponge_entity_element(*with_data),
              compound({{"Pos", doubles(1.5, 2, 3)},
                        {"Id", std::string("minecraft:armor_stand")},
                        {"Data", data}}));
}

TEST(SchematicElements, StructureEntityWithoutNbtWritesEmptyIdAndData) {
    // "pos" alone is enough to be read. The empty "blockPos" does no harm, since the position
    // comes from "pos".
    auto read = structure_entity(
        compound({{"pos", doubles(1, 2, 3)}, {"blockPos", List::empty_of(Kind::Int)}}));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->id, "");
    EXPECT_TRUE(read->nbt.entries.empty());
    // The keys are written even when there is nothing to put in them, so the element has the same
    // three keys as one with data.
    EXPECT_EQ(sponge_entity_element(*read),
              compound({{"Pos", doubles(1, 2, 3)}, {"Id", std::string("")}, {"Data", Compound{}}}));

    const Compound inner =
        compound({{"id", std::string("minecraft:item_frame")}, {"Facing", std::int8_t{2}}});
    auto framed = structure_entity(compound({{"pos", doubles(0.5, 0, 0.5)}, {"nbt", inner}}));
    ASSERT_TRUE(framed);
    // The outer element has no id of its own. It is read from inside "nbt" and also left there, so
    // the data stays equal to the inner compound.
    EXPECT_EQ(framed->id, "minecraft:item_frame");
    EXPECT_EQ(framed->nbt, inner);
}

TEST(SchematicElements, PlainEntityToStructureAndBack) {
    const Compound element = compound({{"id", std::string("minecraft:armor_stand")},
                                       {"Pos", doubles(2.75, -0.5, -3.9)},
                                       {"Invisible", std::int8_t{1}}});
    auto read = plain_entity(element);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->id, "minecraft:armor_stand");
    // The data is the whole element, so it still holds its own "id" and "Pos". The writers below
    // must therefore settle what happens when these differ from the record's fields.
    EXPECT_EQ(read->nbt, element);

    // To structure: the id goes inside "nbt" and blockPos is the position truncated toward zero.
    SchematicEntity moved = *read;
    // Only the record's id changes, while its data still says armor_stand, so the output shows
    // which of the two wins.
    moved.id = "minecraft:glow_item_frame";
    Compound inner = element;
    // The expected "nbt" differs from the source only in its id. The "Pos" inside it stays beside
    // the outer "pos".
    inner.set("id", std::string("minecraft:glow_item_frame"));
    // The fractions tell truncation from rounding down: -3.9 gives -3 and not -4, and -0.5 gives 0
    // and not -1.
    EXPECT_EQ(structure_entity_element(moved),
              compound({{"pos", doubles(2.75, -0.5, -3.9)},
                        {"blockPos", List{Kind::Int, std::vector<std::int32_t>{2, 0, -3}}},
                        {"nbt", inner}}));

    // To litematic with an empty id: the id the data holds stays.
    SchematicEntity unnamed = *read;
    unnamed.id.clear();
    // The data still holds the old "Pos", so the expected 1, 2, 3 can only have come from the
    // record.
    unnamed.pos = {1, 2, 3};
    EXPECT_EQ(plain_entity_element(unnamed), compound({{"id", std::string("minecraft:armor_stand")},
                                                       {"Pos", doubles(1, 2, 3)},
                                                       {"Invisible", std::int8_t{1}}}));
    // With an id, it is set.
    unnamed.id = "minecraft:pig";
    // A non-empty id replaces the one in the data, where an empty one left armor_stand alone.
    EXPECT_EQ(*plain_entity_element(unnamed).find("id"), Value{std::string("minecraft:pig")});
}

TEST(SchematicElements, BlockPosOfPositionsOutsideTheIntRange) {
    // Casting a double outside the range of int32_t, or NaN, is undefined behaviour in C++, so the
    // writer has to deal with such values before it converts. Too large gives 2147483647, too
    // small gives -2147483648 and NaN gives 0.
    const SchematicEntity far{"a", {}, {1e300, -1e300, std::numeric_limits<double>::quiet_NaN()}};
    const Compound written = structure_entity_element(far);
    const Value clamped =
        List{Kind::Int, std::vector<std::int32_t>{std::numeric_limits<std::int32_t>::max(),
                                                  std::numeric_limits<std::int32_t>::min(), 0}};
    // Only "blockPos" is compared, not the rest of the element.
    EXPECT_EQ(*written.find("blockPos"), clamped);
}

}  // namespace
}  // namespace vexora
