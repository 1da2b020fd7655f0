/*
 * Checks how the bytes of a level.dat become a world summary. NBT trees are built by small helpers
 * that copy and edit one full record; the results are encoded, gzipped or damaged, and paired with
 * the summary they must give. One table-driven test writes each file to disk, reads it back and
 * compares the fields, and a second covers a missing file and the size cap. The main rule shown is
 * that a record is taken whole or not at all: one summary key that is repeated, or has a type or
 * value that does not fit, gives the fallback.
 */
#include "vexora-core/world/level_data.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <string>

#include "nbt/writer.hpp"
#include "test_archives/archives.hpp"
#include "test_kit/files.hpp"

namespace vexora {
namespace {

using nbt::Compound;
using nbt::Value;

// Keeps the order given and does not merge equal names, which the rows with a repeated Data or
// seed depend on.
Compound compound(std::vector<std::pair<std::string, Value>> entries) {
    Compound c;
    for (auto& [k, v] : entries) c.add(k, std::move(v));
    return c;
}

// Puts the record under Data in the root, where the reader looks for it. A failed encode is
// reported through EXPECT and gives an empty string, so building the table goes on.
std::string nbt_file(const Compound& data, const std::string& root_name = "") {
    auto bytes = nbt::write_tree(root_name, compound({{"Data", data}}));
    EXPECT_TRUE(bytes.has_value()) << bytes.error();
    return bytes.value_or("");
}

// A world as the game writes it, every summary key present.
Compound full_data() {
    // Mode and seed each appear in two places with different numbers, so that precedence shows:
    // playerGameType 1 against GameType 0, and the WorldGenSettings seed -5 against RandomSeed 7.
    // kFull expects 1 and -5. hardcore is 2, so a nonzero Byte other than 1 has to count as true.
    return compound({
        {"LevelName", std::string("Alpha")},
        {"LastPlayed", std::int64_t{1700000000000}},
        {"GameType", std::int32_t{0}},
        {"hardcore", std::int8_t{2}},
        {"Difficulty", std::int8_t{2}},
        {"Version", compound({{"Id", std::int32_t{3955}}, {"Name", std::string("1.21.1")}})},
        {"WorldGenSettings", compound({{"seed", std::int64_t{-5}}})},
        {"RandomSeed", std::int64_t{7}},
        {"Player", compound({{"playerGameType", std::int32_t{1}}, {"Health", nbt::Float::of(20)}})},
    });
}

// Replaces the value in place when the key is there and appends it otherwise, so it adds no second
// entry under a key.
Compound with(Compound c, const std::string& key, Value v) {
    for (auto& e : c.entries) {
        if (e.name == key) {
            e.value = std::move(v);
            return c;
        }
    }
    c.add(key, std::move(v));
    return c;
}

// Appends without looking for the key, which is how a repeated key is made: a full record ends up
// with LevelName Alpha and, at its end, Beta.
Compound added(Compound c, const std::string& key, Value v) {
    c.add(key, std::move(v));
    return c;
}

Compound without(Compound c, const std::string& key) {
    std::erase_if(c.entries, [&](const nbt::Entry& e) { return e.name == key; });
    return c;
}

struct Expect {
    std::string name;
    std::int64_t last_played = 0;
    std::int32_t game_mode = -1;
    bool hardcore = false;
    std::int32_t difficulty = -1;
    std::optional<std::string> version;
    std::optional<std::int64_t> seed;
};

// What a world shows when no record could be read. The name is the folder name the test passes to
// summarize_world, so the two must change together.
const Expect kFallback{"World", 0, -1, false, -1, std::nullopt, std::nullopt};
const Expect kFull{"Alpha", 1700000000000, 1, true, 2, "1.21.1", -5};

Expect changed(std::function<void(Expect&)> f) {
    Expect e = kFull;
    f(e);
    return e;
}

struct Case {
    std::string label;
    std::string file;  // level.dat's bytes
    Expect expect;
};

std::vector<Case> cases() {
    std::string raw = nbt_file(full_data());
    nbt::List list_of_compounds =
        nbt::List::of(nbt::Kind::Compound, {Value(compound({{"a", std::string("b")}}))});
    // Unknown entries of several kinds, among them a 2 MiB Byte Array. The reader has to step over
    // each by its exact length, or it would misread the bytes that follow.
    Compound noisy = full_data();
    noisy.add("BigBytes", nbt::ByteArray(2 * 1024 * 1024, 1));
    noisy.add("Longs", nbt::LongArray(1000, 9));
    noisy.add("Nested", list_of_compounds);
    noisy.add("Junk", std::string("x"));
    noisy.add("Junk", std::int32_t{1});  // unknown keys may repeat
    nbt::Compound root_extra = compound({{"Other", std::int32_t{1}}, {"Data", full_data()}});

    // The row whose root is not a compound holds a String tag (0x08) with an empty name, length 1
    // and the text x; the size 6 is passed because the bytes contain NULs. Integers are judged by
    // whether the value fits, not by their tag: Difficulty as Int 2 and GameType as Long 3 are
    // read, while Int 300 does not fit a Byte and 1 << 40 does not fit 32 bits. The latter loses
    // the whole record even though playerGameType is present and would have taken precedence.
    return {
        {"gzip", test_kit::gzip(raw), kFull},
        {"raw", raw, kFull},
        {"named root and trailing bytes", nbt_file(full_data(), "root") + "garbage", kFull},
        {"other root entries skipped", *nbt::write_tree("", root_extra), kFull},
        {"big unknown entries skipped", test_kit::gzip(nbt_file(noisy)), kFull},
        {"gzip inside gzip", test_kit::gzip(test_kit::gzip(raw)), kFallback},
        {"gzip cut short", test_kit::gzip(raw).substr(0, 40), kFallback},
        {"not nbt", "hello world", kFallback},
        {"empty file", "", kFallback},
        {"root is not a compound", std::string("\x08\x00\x00\x00\x01x", 6), kFallback},
        {"no Data", *nbt::write_tree("", compound({{"Other", full_data()}})), kFallback},
        {"Data twice",
         *nbt::write_tree("", compound({{"Data", full_data()}, {"Data", full_data()}})), kFallback},
        {"Data not a compound", *nbt::write_tree("", compound({{"Data", nbt::IntArray{1, 2}}})),
         kFallback},
        {"empty LevelName", nbt_file(with(full_data(), "LevelName", std::string(""))),
         changed([](Expect& e) { e.name = "World"; })},
        {"blank LevelName is kept", nbt_file(with(full_data(), "LevelName", std::string("   "))),
         changed([](Expect& e) { e.name = "   "; })},
        {"LevelName twice", nbt_file(added(full_data(), "LevelName", std::string("Beta"))),
         kFallback},
        {"no Player takes GameType", nbt_file(without(full_data(), "Player")),
         changed([](Expect& e) { e.game_mode = 0; })},
        {"Player without playerGameType", nbt_file(with(full_data(), "Player", compound({}))),
         changed([](Expect& e) { e.game_mode = 0; })},
        {"only RandomSeed", nbt_file(without(full_data(), "WorldGenSettings")),
         changed([](Expect& e) { e.seed = 7; })},
        {"no seed", nbt_file(without(without(full_data(), "WorldGenSettings"), "RandomSeed")),
         changed([](Expect& e) { e.seed.reset(); })},
        {"Difficulty as Int 2", nbt_file(with(full_data(), "Difficulty", std::int32_t{2})), kFull},
        {"Difficulty as Int 300", nbt_file(with(full_data(), "Difficulty", std::int32_t{300})),
         kFallback},
        {"Difficulty as Byte -1", nbt_file(with(full_data(), "Difficulty", std::int8_t{-1})),
         changed([](Expect& e) { e.difficulty = -1; })},
        {"GameType as a Float", nbt_file(with(full_data(), "GameType", nbt::Float::of(0))),
         kFallback},
        {"GameType as a Long that fits",
         nbt_file(with(without(full_data(), "Player"), "GameType", std::int64_t{3})),
         changed([](Expect& e) { e.game_mode = 3; })},
        {"GameType as a Long past 32 bits",
         nbt_file(with(full_data(), "GameType", std::int64_t{1} << 40)), kFallback},
        {"LastPlayed as an Int", nbt_file(with(full_data(), "LastPlayed", std::int32_t{200})),
         changed([](Expect& e) { e.last_played = 200; })},
        {"LevelName as an Int", nbt_file(with(full_data(), "LevelName", std::int32_t{1})),
         kFallback},
        {"Version as a String", nbt_file(with(full_data(), "Version", std::string("1.21"))),
         kFallback},
        {"Player as a List",
         nbt_file(with(full_data(), "Player", nbt::List::empty_of(nbt::Kind::End))), kFallback},
        {"lowercase version is not Version",
         nbt_file(with(without(full_data(), "Version"), "version", std::int32_t{19133})),
         changed([](Expect& e) { e.version.reset(); })},
        {"seed twice in WorldGenSettings",
         nbt_file(with(full_data(), "WorldGenSettings",
                       compound({{"seed", std::int64_t{1}}, {"seed", std::int64_t{2}}}))),
         kFallback},
    };
}

TEST(LevelData, SummaryOfEachFile) {
    test_kit::TempDir temp("level-data");
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.label);
        std::filesystem::path world = temp.path() / "World";
        test_kit::write_file(world / "level.dat", c.file);
        // The folder name goes in beside the record because it becomes the display name when there
        // is no record or its LevelName is empty.
        WorldSummary s = summarize_world("World", read_level_data(world));
        EXPECT_EQ(s.display_name, c.expect.name);
        EXPECT_EQ(s.last_played, c.expect.last_played);
        EXPECT_EQ(s.game_mode, c.expect.game_mode);
        EXPECT_EQ(s.hardcore, c.expect.hardcore);
        EXPECT_EQ(s.difficulty, c.expect.difficulty);
        EXPECT_EQ(s.version_name, c.expect.version);
        EXPECT_EQ(s.seed, c.expect.seed);
    }
}

TEST(LevelData, MissingFileAndCapsGiveNoRecord) {
    test_kit::TempDir temp("level-data");
    EXPECT_FALSE(read_level_data(temp.path() / "nothing").has_value());

    // Well-formed NBT that inflates past the cap: Data { LevelName "Bomb", Pad: a Byte Array
    // as long as the cap }, assembled by hand to keep the test quick.
    const std::size_t pad = kMaxLevelDatBytes;
    // The 34 bytes are 6 + 4 up to the end of Data, 3 + 9 for the LevelName tag and key, 2 + 4 for
    // its value and 3 + 3 for Pad. The literal is split before Data and Bomb because D and B are
    // hex digits and would be read as part of the escape in front of them.
    std::string raw(
        "\x0a\x00\x00\x0a\x00\x04"
        "Data\x08\x00\x09LevelName\x00\x04"
        "Bomb\x07\x00\x03Pad",
        34);
    for (int shift : {24, 16, 8, 0}) raw += static_cast<char>((pad >> shift) & 0xFF);
    // Has to be made before the padding is appended. It swaps the four length bytes for a length
    // of 1, then adds one array byte and the two End tags that close Data and the root: 34 + 7 =
    // 41 bytes.
    std::string small =
        raw.substr(0, raw.size() - 4) + std::string("\x00\x00\x00\x01\x00\x00\x00", 7);
    raw.append(pad, '\0');
    raw += std::string("\x00\x00", 2);
    // Without this check, the refusal of the big file could come from a slip in the hand-made
    // bytes rather than from its size.
    ASSERT_TRUE(
        parse_level_data(test_kit::gzip(small)).has_value());  // the same shape, small, reads
    EXPECT_EQ(parse_level_data(test_kit::gzip(small))->level_name, "Bomb");
    EXPECT_FALSE(parse_level_data(test_kit::gzip(raw)).has_value());
}

}  // namespace
}  // namespace vexora
