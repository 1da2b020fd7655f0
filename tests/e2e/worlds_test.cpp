// The world list, icon and deletion through `vexora-harness dispatch`, on a world written into
// an instance's saves folder with a level.dat assembled here.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "modpack_kit.hpp"
#include "test_kit/files.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Json = Dispatch::Json;

// Just enough raw NBT for a level.dat: named tags, big-endian.
class NbtBytes {
public:
    // Writes a tag's header: the kind byte, the name's length in two bytes, then the name.
    // begin(8, "Name") gives 08 00 04 followed by the four letters. The value, if the kind has
    // one, must be appended straight after.
    NbtBytes& begin(std::uint8_t kind, const std::string& name) {
        out_ += static_cast<char>(kind);
        u16(name.size());
        out_ += name;
        return *this;
    }
    NbtBytes& compound(const std::string& name) { return begin(10, name); }
    // A lone zero byte closes the innermost open compound and has no name or length. Nothing here
    // counts the open compounds, so the caller must balance each compound() with one end().
    NbtBytes& end() {
        out_ += '\0';
        return *this;
    }
    NbtBytes& string(const std::string& name, const std::string& v) {
        begin(8, name);
        u16(v.size());
        out_ += v;
        return *this;
    }
    NbtBytes& int32(const std::string& name, std::int32_t v) {
        begin(3, name);
        // Going through the unsigned type of the same width keeps the two's complement bits, so -1
        // is written as FF FF FF FF.
        be(static_cast<std::uint64_t>(static_cast<std::uint32_t>(v)), 4);
        return *this;
    }
    NbtBytes& int64(const std::string& name, std::int64_t v) {
        begin(4, name);
        be(static_cast<std::uint64_t>(v), 8);
        return *this;
    }
    std::string bytes() const { return out_; }

private:
    // Just the low 16 bits are kept, so names and strings must stay below 65536 bytes; a longer
    // one would get a length that disagrees with its content.
    void u16(std::size_t v) { be(v, 2); }
    void be(std::uint64_t v, int n) {
        // The highest byte goes first: for v = 0x0102 and n = 2, i = 1 appends 01 and i = 0
        // appends 02.
        for (int i = n - 1; i >= 0; --i) out_ += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    std::string out_;
};

class Worlds : public ModpackFixture {};

TEST_F(Worlds, ListIconAndDelete) {
    const std::string id = make_instance("Worlds");
    const fs::path saves = game_dir(id) / "saves";
    // GameType and playerGameType differ on purpose of the check: the expected game_mode of 2
    // shows that the player's own value wins over the world's 0. Five compounds are opened, and
    // the last three end() calls close Version, Data and the unnamed root.
    const std::string level = NbtBytes()
                                  .compound("")
                                  .compound("Data")
                                  .string("LevelName", "My Survival")
                                  .int64("LastPlayed", 1735000000123)
                                  .int32("GameType", 0)
                                  .compound("Player")
                                  .int32("playerGameType", 2)
                                  .end()
                                  .compound("WorldGenSettings")
                                  .int64("seed", -4172144997902289642)
                                  .end()
                                  .compound("Version")
                                  .string("Name", "1.21.1")
                                  .end()
                                  .end()
                                  .end()
                                  .bytes();
    test_kit::write_file(saves / "Survival" / "level.dat", level);
    test_kit::write_file(saves / "Survival" / "icon.png", "png");

    Json list = dispatch().ok("list_worlds", {{"instanceId", id}});
    ASSERT_EQ(list.size(), 1u) << list.dump();
    // Hardcore and difficulty have no tags in this level.dat, so false and -1 are the values for
    // absent ones. The size is level.dat plus the three bytes of the icon. The seed is too large
    // for a double to hold exactly, while seed_text carries every digit. As dumps are compared,
    // field order counts.
    EXPECT_EQ(list[0].dump(), Json({{"folder", "Survival"},
                                    {"name", "My Survival"},
                                    {"icon", true},
                                    {"last_played", 1735000000123},
                                    {"game_mode", 2},
                                    {"hardcore", false},
                                    {"difficulty", -1},
                                    {"version_name", "1.21.1"},
                                    {"size_bytes", level.size() + 3},
                                    {"datapack_count", 0},
                                    {"seed", -4172144997902289642},
                                    {"starred", false},
                                    {"seed_text", "-4172144997902289642"}})
                                  .dump());
    // An unknown instance gives an empty list instead of an error.
    EXPECT_EQ(dispatch().ok("list_worlds", {{"instanceId", "no-such-instance"}}), Json::array());

    EXPECT_EQ(dispatch().ok("world_icon", {{"instanceId", id}, {"folder", "Survival"}}),
              (saves / "Survival" / "icon.png").string());
    // The same bad folder name is treated differently by command: the icon look-up answers null,
    // while the deletion below reports an error.
    EXPECT_TRUE(dispatch().ok("world_icon", {{"instanceId", id}, {"folder", "a/b"}}).is_null());

    Json refused = dispatch().call("delete_world", {{"instanceId", id}, {"folder", "a/b"}});
    EXPECT_EQ(refused.value("err", ""), "modpack error: invalid world folder") << refused.dump();
    Json missing_arg = dispatch().call("delete_world", {{"instanceId", id}});
    // Searching with rfind from position 0 can match only at the very start, so this is a prefix
    // check and the detail after the colon stays open.
    EXPECT_EQ(
        missing_arg.value("err", "").rfind("invalid args `folder` for command `delete_world`: ", 0),
        0u)
        << missing_arg.dump();
    // Checked before the real deletion, so that it shows the two refused calls left the world in
    // place.
    EXPECT_TRUE(fs::exists(saves / "Survival" / "level.dat"));

    EXPECT_TRUE(
        dispatch().ok("delete_world", {{"instanceId", id}, {"folder", "Survival"}}).is_null());
    // The whole folder must go, icon included, not just the level.dat that makes it a world.
    EXPECT_FALSE(fs::exists(saves / "Survival"));
    EXPECT_EQ(dispatch().ok("list_worlds", {{"instanceId", id}}), Json::array());
}

}  // namespace
}  // namespace e2e
