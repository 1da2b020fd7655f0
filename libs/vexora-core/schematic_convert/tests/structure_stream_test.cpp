// The structure format's raw forms against its tree forms: the bytes written are write_tree's
// bytes for the tree writer's tree, and the raw reader answers and fails as read_tree followed by
// the tree reader, for odd files, every cut of a file and every tree-memory limit.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "nbt/tree_reader.hpp"
#include "nbt/writer.hpp"
#include "schematic_trees.hpp"
#include "vexora-core/schematic_convert/schematic_formats_io.hpp"

namespace vexora {
namespace {

using namespace schematic_trees;

using nbt::Compound;
using nbt::Kind;
using nbt::List;
using nbt::Value;

// A tree that cannot be encoded fails the test without stopping it and gives an empty string, so
// later mismatches may only follow from that.
std::string raw(const Compound& root) {
    auto bytes = nbt::write_tree("", root);
    EXPECT_TRUE(bytes) << bytes.error();
    return bytes ? *bytes : std::string();
}

// What the converter answered for raw structure bytes before it read them in place.
CoreResult<SchematicData> through_tree(std::string_view bytes, const nbt::ReadLimits& limits) {
    // The limits act only here, since read_structure_nbt takes the finished tree without them; a
    // file that breaks one ends as the wrapped nbt error.
    auto tree = nbt::read_tree(bytes, limits);
    if (!tree) return std::unexpected(schematic_nbt_error("nbt", tree.error()));
    return read_structure_nbt(tree->compound);
}

// The ASSERT leaves only this function, so a calling loop goes on with its next case and the label
// tells which case failed.
void expect_same(const CoreResult<SchematicData>& streamed, const CoreResult<SchematicData>& tree,
                 const std::string& label) {
    // When the outcomes differ, exactly one side holds an error, so the text is taken from the
    // side that failed.
    ASSERT_EQ(streamed.has_value(), tree.has_value())
        << label << ": " << (streamed ? tree.error() : streamed.error()).message();
    if (!tree) {
        EXPECT_EQ(streamed.error().message(), tree.error().message()) << label;
        return;
    }
    EXPECT_EQ(streamed->palette, tree->palette) << label;
    EXPECT_EQ(streamed->blocks, tree->blocks) << label;
    EXPECT_EQ(streamed->block_entities, tree->block_entities) << label;
    EXPECT_EQ(streamed->entities, tree->entities) << label;
    EXPECT_EQ(std::make_tuple(streamed->width, streamed->height, streamed->length),
              std::make_tuple(tree->width, tree->height, tree->length))
        << label;
    EXPECT_EQ(streamed->data_version, tree->data_version) << label;
}

void expect_same_read(std::string_view bytes, const nbt::ReadLimits& limits,
                      const std::string& label) {
    expect_same(read_structure_nbt_bytes(bytes, limits), through_tree(bytes, limits), label);
}

// A 4 x 2 x 3 build: states with properties, air, block entities (one outside the grid, two
// on one cell, one on air) and an entity.
SchematicData sample() {
    SchematicData data;
    data.width = 4, data.height = 2, data.length = 3;
    data.palette = {{"minecraft:air", {}},
                    {"minecraft:oak_stairs", {{"facing", "east"}, {"half", "top"}}},
                    {"minecraft:chest", {{"facing", "north"}}},
                    {"minecraft:air", {{"odd", "yes"}}}};
    data.blocks.assign(24, 0);
    // Cells 0, 3, 6 and so on up to 21 become stairs; 5, 7 and 23 are no multiples of three, so
    // the lines below overwrite none of them. Counting x first, then z, then y, cell 5 is (1, 0,
    // 1) and cell 7 is (3, 0, 1).
    for (std::size_t i = 0; i < 24; i += 3) data.blocks[i] = 1;
    data.blocks[5] = 2;
    data.blocks[7] = 3;
    data.blocks[23] = 9;  // past the palette: listed as it is
    const auto tagged = [](const char* tag) {
        return compound({{"id", text("minecraft:chest")}, {"tag", text(tag)}});
    };
    // With a width of 4 the last x is 3, so x = 4 lies just outside. The differing tags tell the
    // two entries at (1, 0, 1) apart.
    data.block_entities = {{tagged("outside"), 4, 0, 0},
                           {tagged("first"), 1, 0, 1},
                           {tagged("second"), 1, 0, 1},
                           {tagged("air"), 3, 0, 1}};
    data.entities = {
        {"minecraft:armor_stand", compound({{"Invisible", std::int8_t{1}}}), {1.5, 0.25, 2.75}}};
    data.data_version = 3700;
    return data;
}

TEST(StructureStream, BytesWrittenAreTheTreeWritersBytes) {
    std::vector<std::pair<std::string, SchematicData>> models;
    models.emplace_back("sample", sample());
    SchematicData empty;
    empty.palette = {{"minecraft:air", {}}};
    empty.blocks = {0};
    models.emplace_back("all air", std::move(empty));
    SchematicData bad_palette = sample();
    // 0xFF occurs in no UTF-8 text, while the 0xC3 used further down opens a two-byte character
    // that never gets its second byte.
    bad_palette.palette[1].name = "\xFF";
    models.emplace_back("a palette name that is not UTF-8", std::move(bad_palette));
    SchematicData bad_entity = sample();
    bad_entity.block_entities[1].nbt.add("bad", text("\xC3"));
    models.emplace_back("a block entity string that is not UTF-8", std::move(bad_entity));
    // Block entity compounds nested up to and past the deepest level the encoder writes.
    for (int levels : {507, 508, 509}) {
        SchematicData deep = sample();
        Compound nested;
        // Each pass wraps the former compound under one more key, so 507 passes give 508 compounds
        // with an empty one innermost.
        for (int i = 0; i < levels; ++i) nested = compound({{"n", std::move(nested)}});
        deep.block_entities[1].nbt = std::move(nested);
        models.emplace_back("block entity nested " + std::to_string(levels), std::move(deep));
    }

    for (const auto& [label, data] : models) {
        auto streamed = write_structure_nbt_bytes(data);
        auto tree = write_structure_nbt(data);
        // Building the tree must succeed even for the bad strings and the deepest nesting; a
        // refusal may come only from write_tree.
        ASSERT_TRUE(tree) << label;
        auto bytes = nbt::write_tree("", *tree);
        ASSERT_EQ(streamed.has_value(), bytes.has_value())
            << label << ": " << (streamed ? bytes.error() : streamed.error().message());
        if (bytes) {
            EXPECT_EQ(*streamed, *bytes) << label;
        } else {
            // write_tree answers bare text, whereas the stream writer gives a finished error, so
            // the prefix is added here.
            EXPECT_EQ(streamed.error().message(),
                      "modpack error: could not encode .nbt schematic: " + bytes.error())
                << label;
        }
    }
}

TEST(StructureStream, ReadsOddFilesAsTheTreeReaderDoes) {
    const auto block = [](Value pos, Value state) {
        return Value(compound({{"pos", std::move(pos)}, {"state", std::move(state)}}));
    };
    const Value chest = compound({{"id", text("minecraft:chest")}});
    // The grid is 3 x 1 x 2 with two palette entries, so x runs from 0 to 2, y is 0, z is 0 or 1,
    // and the states are 0 and 1. The cases below are odd against these ranges.
    const auto structure = [](Value blocks) {
        return compound({{"size", ints({3, 1, 2})},
                         {"palette", palette_of({"minecraft:stone", "minecraft:dirt"})},
                         {"blocks", std::move(blocks)}});
    };

    std::vector<std::pair<std::string, Compound>> cases;
    {
        auto written = write_structure_nbt(sample());
        ASSERT_TRUE(written);
        cases.emplace_back("a file the writer made", *written);
    }
    // State 1 exists only in the second palette, so the answer depends on which of the two
    // repeated keys counts.
    cases.emplace_back("blocks before the size and palette, unknown non-ASCII keys",
                       compound({{"blocks", compounds({block(ints({2, 0, 1}), std::int32_t{1})})},
                                 {"caf\xC3\xA9", ints({1, 2, 3})},
                                 {"size", ints({3, 1, 2})},
                                 {"palette", palette_of({"minecraft:stone"})},
                                 {"palette", palette_of({"minecraft:stone", "minecraft:dirt"})},
                                 {"DataVersion", std::int16_t{12}}}));
    {
        // The first "blocks" would fail; the later one counts.
        Compound root = structure(List{Kind::String, std::vector<Value>{text("stone")}});
        root.add("blocks", compounds({block(ints({0, 0, 0}), std::int8_t{1})}));
        cases.emplace_back("a repeated blocks key", std::move(root));
    }
    // The first element has a bad pos and an oversized state, each followed by a usable one. The
    // other two hold a compound and a number under nbt in opposite orders, which shows whether the
    // last value counts or any compound seen.
    cases.emplace_back(
        "repeated keys inside an element",
        structure(compounds(
            {compound({{"pos", text("bad")},
                       {"state", std::int64_t{1} << 40},
                       {"nbt", chest},
                       {"pos", longs({1, 0, 1})},
                       {"state", std::int16_t{1}}}),
             compound({{"nbt", chest}, {"pos", ints({2, 0, 0})}, {"state", 0}, {"nbt", 5}}),
             compound({{"nbt", 5}, {"pos", ints({0, 0, 1})}, {"state", 0}, {"nbt", chest}})})));
    // In order: x past the last column, two coordinates, four coordinates, a state past the
    // palette, a negative state and no pos at all.
    cases.emplace_back(
        "dropped elements",
        structure(compounds({block(ints({3, 0, 0}), 1), block(ints({0, 0}), 1),
                             block(ints({0, 0, 0, 0}), 1), block(ints({0, 0, 0}), 2),
                             block(ints({0, 0, 0}), -1), compound({{"state", 1}})})));
    // The low 32 bits of 1 << 33 are all zero, so cutting the value to 32 bits would give y = 0
    // and put the block inside the grid.
    cases.emplace_back("a Long coordinate too large",
                       structure(compounds({block(longs({0, std::int64_t{1} << 33, 0}), 0)})));
    cases.emplace_back(
        "three coordinates that are not numbers",
        structure(compounds({block(List{Kind::Float, std::vector<nbt::Float>(3)}, 0)})));
    cases.emplace_back("no state", structure(compounds({compound({{"pos", ints({0, 0, 0})}})})));
    cases.emplace_back("a state that is text",
                       structure(compounds({block(ints({0, 0, 0}), text("1"))})));
    cases.emplace_back("a List of Int as blocks", structure(ints({1})));
    cases.emplace_back("an empty List of End as blocks", structure(List::empty_of(Kind::End)));
    cases.emplace_back("blocks that are a compound", structure(compound({})));
    cases.emplace_back("no size", compound({{"palette", palette_of({"minecraft:stone"})}}));
    cases.emplace_back("no palette", compound({{"size", ints({1, 1, 1})}}));

    const nbt::ReadLimits limits{static_cast<std::int64_t>(kMaxSchematicCells), nbt::kMaxTreeBytes};
    for (const auto& [label, root] : cases) expect_same_read(raw(root), limits, label);
}

TEST(StructureStream, FailsAsTheTreeReaderAtEveryCutAndEveryMemoryLimit) {
    SchematicData data = sample();
    // A name of two-byte characters decodes shorter than it is stored.
    data.block_entities[1].nbt.add("\xC3\xA9t\xC3\xA9", text("\xC3\xA9"));
    data.block_entities[1].nbt.add("list", compounds({compound({}), compound({})}));
    auto written = write_structure_nbt(data);
    ASSERT_TRUE(written);
    const std::string bytes = raw(*written);
    const nbt::ReadLimits limits{static_cast<std::int64_t>(kMaxSchematicCells), nbt::kMaxTreeBytes};
    // Cut 0 is an empty file and the last cut lacks just the final byte. The uncut file is read in
    // the limit loop below.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut)
        expect_same_read(bytes.substr(0, cut), limits, "cut at " + std::to_string(cut));

    // A damaged name inside the block list.
    std::string damaged = bytes;
    const auto at = damaged.find("state");
    ASSERT_NE(at, std::string::npos);
    // 0xED opens a three-byte character, and the t after it cannot continue one. The name keeps
    // its length, so the stored length still fits and only the decoding fails.
    damaged[at] = '\xED';
    expect_same_read(damaged, limits, "a name that does not decode");

    // The search goes in steps of 8 until the tree form succeeds. If 20 bytes were needed, 0, 8
    // and 16 would fail and 24 would end it.
    std::uint64_t needed = 0;
    while (!through_tree(bytes, {limits.max_list_length, needed})) needed += 8;
    // Single steps cover the exact point where failure turns to success: with a need of 20, limits
    // 0 to 19 fail and 20 to 24 read. A raw reader that charges memory differently from the tree
    // shows up here.
    for (std::uint64_t limit = 0; limit <= needed; ++limit)
        expect_same_read(bytes, {limits.max_list_length, limit}, "limit " + std::to_string(limit));
    // The small lengths lie around three, the count of numbers in size and pos, and 1000 is well
    // above the sample's 24 cells.
    for (std::int64_t longest : {0, 1, 2, 3, 9, 1000})
        expect_same_read(bytes, {longest, nbt::kMaxTreeBytes},
                         "lists up to " + std::to_string(longest));
}

}  // namespace
}  // namespace vexora
