#pragma once
// The summary of a world read from its level.dat: the fields the world list shows, read with the
// NBT cursor so that everything else in the file is skipped unbuilt. Best effort: a file that
// cannot be read or does not fit gives no record, and nothing is reported.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vexora {

struct LevelVersion {
    std::optional<std::string> name;  // Name
};

struct WorldGenSettings {
    std::optional<std::int64_t> seed;  // seed
};

struct PlayerData {
    std::optional<std::int32_t> player_game_type;  // playerGameType
};

// The Data compound of level.dat; a missing key leaves its field absent.
struct LevelData {
    std::optional<std::string> level_name;      // LevelName
    std::optional<std::int64_t> last_played;    // LastPlayed
    std::optional<std::int32_t> game_type;      // GameType
    std::optional<std::int8_t> hardcore;        // hardcore
    std::optional<std::int8_t> difficulty;      // Difficulty
    std::optional<LevelVersion> version;        // Version
    std::optional<WorldGenSettings> world_gen;  // WorldGenSettings
    std::optional<std::int64_t> random_seed;    // RandomSeed
    std::optional<PlayerData> player;           // Player
};

// Files and inflated contents past this size give no record: a gzip bomb in a downloaded world
// must not take the launcher's memory.
inline constexpr std::size_t kMaxLevelDatBytes = 64u * 1024 * 1024;

// level.dat of a world folder, gzip or raw.
std::optional<LevelData> read_level_data(const std::filesystem::path& world_folder);
// The same over the file's bytes as read.
std::optional<LevelData> parse_level_data(std::string_view file_bytes);

// What the world list shows of a world.
struct WorldSummary {
    std::string display_name;
    std::int64_t last_played = 0;
    std::int32_t game_mode = -1;
    bool hardcore = false;
    std::int32_t difficulty = -1;
    std::optional<std::string> version_name;
    std::optional<std::int64_t> seed;
};

// The summary rules: a missing record counts as every field absent.
WorldSummary summarize_world(std::string_view folder, const std::optional<LevelData>& data);

}  // namespace vexora
