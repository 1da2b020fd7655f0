// The legacy block table: the embedded text, the rows that show its layout, its size and shape,
// which ids it covers, that every state writes back to a code of its own (the lowest one when
// listed twice), and its one decoding when the first two callers arrive together.
#include "vexora-core/schematic_convert/legacy_blocks.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <charconv>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "json/value.hpp"
#include "nbt/gunzip.hpp"
#include "platform/base64.hpp"
#include "vexora-core/schematic_convert/schematic_formats_io.hpp"

namespace vexora {

std::string_view legacy_mappings_base64();

namespace {

struct Row {
    int id;
    int data;
    const char* value;
};

// The rows that pin the table's layout, value texts exactly as stored.
const std::vector<Row> kTellingRows = {
    {0, 0, "minecraft:air"},
    {1, 1, "minecraft:granite"},
    {2, 0, "minecraft:grass_block[snowy=false]"},
    {8, 0, "minecraft:water[level=0]"},
    {9, 0, "minecraft:water[level=0]"},
    {17, 4, "minecraft:oak_log[axis=x]"},
    {18, 0, "minecraft:oak_leaves[persistent=false,distance=1]"},
    {18, 8, "minecraft:oak_leaves[persistent=false,distance=1]"},
    {35, 14, "minecraft:red_wool"},
    {43, 8, "minecraft:smooth_stone"},
    {54, 2, "minecraft:chest[facing=north,type=single]"},
    {64, 8, "minecraft:oak_door[hinge=left,half=upper,powered=false,facing=east,open=false]"},
    {149, 0, "minecraft:comparator[mode=compare,powered=false,facing=south]"},
    {252, 0, "minecraft:white_concrete_powder"},
    {255, 3, "minecraft:structure_block[mode=data]"},
    // Codes that are easy to leave out: the powered comparator keeps its own powered bit, the
    // floor skull is data 1, and old flower pots name their plant in the data value.
    {150, 0, "minecraft:comparator[mode=compare,powered=false,facing=south]"},
    {150, 15, "minecraft:comparator[mode=subtract,powered=true,facing=east]"},
    {144, 1, "minecraft:skeleton_skull[rotation=0]"},
    {144, 13, "minecraft:skeleton_wall_skull[facing=east]"},
    {140, 9, "minecraft:potted_cactus"},
    {17, 12, "minecraft:oak_wood[axis=y]"},
    {26, 10, "minecraft:red_bed[part=head,facing=north,occupied=false]"},
};

std::string key(int id, int data) { return std::to_string(id) + ":" + std::to_string(data); }

LegacyCode code_of_key(const std::string& text) {
    const auto colon = text.find(':');
    unsigned id = 256, data = 256;
    std::from_chars(text.data(), text.data() + colon, id);
    std::from_chars(text.data() + colon + 1, text.data() + text.size(), data);
    EXPECT_LT(id, 256u) << text;
    EXPECT_LT(data, 16u) << text;
    return {static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(data)};
}

bool lower(LegacyCode a, LegacyCode b) { return a.id != b.id ? a.id < b.id : a.data < b.data; }

// A classic schematic of one column of blocks, one code a cell.
nbt::Compound classic_column(const nbt::ByteArray& blocks, const nbt::ByteArray& data) {
    nbt::Compound root;
    root.add("Width", std::int16_t{1});
    root.add("Height", std::int16_t{1});
    root.add("Length", static_cast<std::int16_t>(blocks.size()));
    root.add("Blocks", blocks);
    root.add("Data", data);
    return root;
}

TEST(LegacyBlocks, EmbeddedAsBase64OfANamedGzipFile) {
    std::string_view text = legacy_mappings_base64();
    ASSERT_TRUE(text.ends_with('\n'));
    text.remove_suffix(1);
    const auto gzipped = platform::read_base64(text);
    ASSERT_TRUE(gzipped) << gzipped.error();
    // Header: magic, deflate, the FNAME flag, then after the 10 fixed bytes the name.
    ASSERT_GT(gzipped->size(), 10u);
    EXPECT_EQ(gzipped->substr(0, 3), std::string("\x1F\x8B\x08", 3));
    ASSERT_NE((*gzipped)[3] & 0x08, 0);
    EXPECT_EQ(std::string(gzipped->c_str() + 10), "legacy_mappings.json");

    const auto json_text = nbt::gunzip(*gzipped, std::size_t{1} << 24);
    ASSERT_TRUE(json_text) << json_text.error();
    const auto parsed = json::parse_value(*json_text);
    ASSERT_TRUE(parsed);
    const json::Value* items = parsed->find("items");
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->members().size(), 644u);
    EXPECT_EQ(items->find("351:4")->as_string(), "minecraft:lapis_lazuli");
    EXPECT_EQ(parsed->find("blocks")->members().size(), legacy_block_table().size());
}

TEST(LegacyBlocks, TellingRowsAreStoredAndRead) {
    const auto& table = legacy_block_table();
    for (const Row& row : kTellingRows) {
        const auto at = table.find(key(row.id, row.data));
        ASSERT_NE(at, table.end()) << key(row.id, row.data);
        EXPECT_EQ(at->second, row.value);
        const auto state =
            legacy_state({static_cast<std::uint8_t>(row.id), static_cast<std::uint8_t>(row.data)});
        ASSERT_TRUE(state);
        EXPECT_EQ(*state, parse_block_state(row.value));
    }

    // The same codes in one classic file.
    nbt::ByteArray blocks, data;
    for (const Row& row : kTellingRows) {
        blocks.push_back(static_cast<std::int8_t>(row.id));
        data.push_back(static_cast<std::int8_t>(row.data));
    }
    auto read = read_classic_schematic(classic_column(blocks, data));
    ASSERT_TRUE(read) << read.error().message();
    for (std::size_t i = 0; i < kTellingRows.size(); ++i)
        EXPECT_EQ(read->palette.at(read->blocks[i]), parse_block_state(kTellingRows[i].value))
            << key(kTellingRows[i].id, kTellingRows[i].data);
}

// Its shape: how many values carry properties, keep the game's property order where that is
// not the order of the names, and stand under two codes (never more).
TEST(LegacyBlocks, SizeAndShapeOfTheTable) {
    const auto& table = legacy_block_table();
    std::map<std::string, int, std::less<>> uses;
    int with_properties = 0, out_of_name_order = 0;
    for (const auto& [text, value] : table) {
        ++uses[value];
        const auto open = value.find('[');
        if (open == std::string::npos) continue;
        ++with_properties;
        std::string previous;
        bool ascending = true;
        for (std::size_t at = open + 1; at < value.size();) {
            const auto equals = value.find('=', at);
            const std::string name = value.substr(at, equals - at);
            ascending = ascending && previous < name;
            previous = name;
            const auto comma = value.find(',', equals);
            at = comma == std::string::npos ? value.size() : comma + 1;
        }
        if (!ascending) ++out_of_name_order;
    }
    int twice = 0;
    for (const auto& [value, count] : uses) {
        EXPECT_LE(count, 2) << value;
        if (count == 2) ++twice;
    }
    EXPECT_EQ(table.size(), 1682u);
    EXPECT_EQ(with_properties, 1455);
    EXPECT_EQ(out_of_name_order, 725);
    EXPECT_EQ(uses.size(), 1607u);
    EXPECT_EQ(twice, 75);
}

// Codes of the game's flattening that are easy to miss: the occupied foot of a bed, the last
// two flower pots, the floor skulls of data 8 and 9, and the quartz pillars under their second
// codes. Each reads as its state, and each state writes back as its code, or as the lower code
// the same state also has. The no-face pumpkin is not a code of the game.
TEST(LegacyBlocks, CodesOfTheFlatteningThatAreEasyToMiss) {
    struct Case {
        LegacyCode code;
        const char* state;
        LegacyCode written;
    };
    const std::vector<Case> cases = {
        {{26, 4}, "minecraft:red_bed[part=foot,facing=south,occupied=true]", {26, 4}},
        {{26, 5}, "minecraft:red_bed[part=foot,facing=west,occupied=true]", {26, 5}},
        {{26, 6}, "minecraft:red_bed[part=foot,facing=north,occupied=true]", {26, 6}},
        {{26, 7}, "minecraft:red_bed[part=foot,facing=east,occupied=true]", {26, 7}},
        {{140, 14}, "minecraft:potted_blue_orchid", {140, 14}},
        {{140, 15}, "minecraft:potted_allium", {140, 15}},
        {{144, 8}, "minecraft:skeleton_skull[rotation=8]", {144, 8}},
        {{144, 9}, "minecraft:skeleton_skull[rotation=12]", {144, 9}},
        {{155, 6}, "minecraft:quartz_pillar[axis=x]", {155, 3}},
        {{155, 10}, "minecraft:quartz_pillar[axis=z]", {155, 4}},
    };
    nbt::ByteArray blocks, data;
    for (const Case& c : cases) {
        blocks.push_back(static_cast<std::int8_t>(c.code.id));
        data.push_back(static_cast<std::int8_t>(c.code.data));
    }
    blocks.push_back(86);
    data.push_back(4);
    auto read = read_classic_schematic(classic_column(blocks, data));
    ASSERT_TRUE(read) << read.error().message();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.state);
        EXPECT_EQ(read->palette.at(read->blocks[i]), parse_block_state(c.state));
        EXPECT_EQ(legacy_code(parse_block_state(c.state)), c.written);
    }
    EXPECT_EQ(read->palette.at(read->blocks.back()), parse_block_state("minecraft:air"));
}

TEST(LegacyBlocks, CoversEveryIdWithDataZeroButTheTwelve) {
    const std::set<int> without_zero = {50, 54, 61, 62, 65, 68, 75, 76, 90, 130, 146, 177};
    const auto& table = legacy_block_table();
    for (int id = 0; id < 256; ++id) {
        const bool expected = id != 253 && id != 254 && !without_zero.contains(id);
        EXPECT_EQ(table.contains(key(id, 0)), expected) << id;
    }
    for (const auto& [text, value] : table) {
        const LegacyCode code = code_of_key(text);
        EXPECT_NE(code.id, 253) << text;
        EXPECT_NE(code.id, 254) << text;
        EXPECT_TRUE(value.starts_with("minecraft:")) << text;
    }
    for (int id : without_zero) EXPECT_TRUE(legacy_state({static_cast<std::uint8_t>(id), 2})) << id;
    EXPECT_FALSE(legacy_state({253, 0}));
}

TEST(LegacyBlocks, EveryStateWritesBackToItsCodeOrTheLowest) {
    const auto& table = legacy_block_table();
    std::vector<BlockState> palette;
    std::vector<std::uint32_t> cells;
    std::vector<LegacyCode> expected;
    for (const auto& [text, value] : table) {
        const LegacyCode code = code_of_key(text);
        const auto written = legacy_code(parse_block_state(value));
        ASSERT_TRUE(written) << text;
        // Another code only for a state listed twice, and then a lower one of the same state.
        if (!(*written == code)) {
            EXPECT_TRUE(lower(*written, code)) << text;
            EXPECT_EQ(legacy_state(*written), parse_block_state(value)) << text;
        }
        cells.push_back(static_cast<std::uint32_t>(palette.size()));
        palette.push_back(parse_block_state(value));
        expected.push_back(*written);
    }
    EXPECT_EQ(legacy_code(parse_block_state("minecraft:water[level=0]")), (LegacyCode{8, 0}));
    EXPECT_EQ(legacy_code(parse_block_state("minecraft:lava[level=3]")), (LegacyCode{10, 3}));
    EXPECT_EQ(legacy_code(parse_block_state("minecraft:oak_leaves[persistent=false,distance=1]")),
              (LegacyCode{18, 0}));
    EXPECT_FALSE(legacy_code(parse_block_state("minecraft:oak_log[axis=w]")));

    // The classic writer emits the same codes, and reading them gives every state back.
    SchematicData data;
    data.length = static_cast<std::uint32_t>(cells.size());
    data.palette = palette;
    data.blocks = cells;
    auto written = write_classic_schematic(data);
    ASSERT_TRUE(written) << written.error().message();
    const auto& ids = *written->find("Blocks")->get<nbt::ByteArray>();
    const auto& values = *written->find("Data")->get<nbt::ByteArray>();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(static_cast<std::uint8_t>(ids[i]), expected[i].id)
            << block_state_text(palette[i]);
        EXPECT_EQ(static_cast<std::uint8_t>(values[i]), expected[i].data)
            << block_state_text(palette[i]);
    }
    auto back = read_classic_schematic(*written);
    ASSERT_TRUE(back) << back.error().message();
    for (std::size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ(back->palette.at(back->blocks[i]), palette[i]) << block_state_text(palette[i]);
}

TEST(LegacyBlocks, DecodedOnceWhenTwoThreadsAskTogether) {
    // The first use in this process (each test runs in its own): both threads wait at the
    // latch, then one asks for the table and the other for a code, which needs it too.
    const BlockState red_wool = parse_block_state("minecraft:red_wool");
    // A spinning start rather than std::latch: without a futex (the Windows build) libstdc++
    // 12's atomic wait can miss its wake-up and leave both threads waiting.
    std::atomic<int> arrived = 0;
    struct {
        std::atomic<int>& arrived;
        void arrive_and_wait() {
            ++arrived;
            while (arrived.load() < 2) std::this_thread::yield();
        }
    } start{arrived};
    const std::map<std::string, std::string, std::less<>>* seen[2] = {nullptr, nullptr};
    std::optional<LegacyCode> code;
    std::thread first([&] {
        start.arrive_and_wait();
        seen[0] = &legacy_block_table();
    });
    std::thread second([&] {
        start.arrive_and_wait();
        code = legacy_code(red_wool);
        seen[1] = &legacy_block_table();
    });
    first.join();
    second.join();
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[0]->at("35:14"), "minecraft:red_wool");
    EXPECT_EQ(code, (LegacyCode{35, 14}));
}

}  // namespace
}  // namespace vexora
