#include "vexora-core/world/level_data.hpp"

#include <expected>
#include <fstream>
#include <functional>
#include <limits>
#include <span>

#include "nbt/cursor.hpp"
#include "nbt/gunzip.hpp"
#include "platform/file_info.hpp"

namespace vexora {

namespace {

using nbt::Cursor;
using nbt::Kind;
template <class T>
using Read = std::expected<T, nbt::Error>;

// One key of a compound and how its payload is read into the record.
struct FieldReader {
    std::string_view key;
    std::function<Read<void>(Cursor&, Kind)> read;
};

// Walks the compound the cursor is in: the listed keys are read (twice is a failure), every other
// entry is skipped whatever its kind and size.
Read<void> read_fields(Cursor& cursor, std::span<const FieldReader> fields) {
    std::vector<bool> seen(fields.size(), false);
    while (true) {
        auto head = cursor.next_entry();
        if (!head) return std::unexpected(head.error());
        if (!*head) return {};
        const nbt::EntryHead& entry = **head;
        std::size_t i = 0;
        while (i < fields.size() && fields[i].key != entry.name) ++i;
        if (i == fields.size()) {
            if (auto skipped = cursor.skip(entry.kind); !skipped) return skipped;
            continue;
        }
        if (seen[i]) return std::unexpected(cursor.fail("repeated key " + entry.name));
        seen[i] = true;
        if (auto r = fields[i].read(cursor, entry.kind); !r) return r;
    }
}

// An integer tag whose value fits [lo, hi]; any other kind or a value outside fails.
template <class T>
FieldReader integer_field(std::string_view key, std::optional<T>& out,
                          std::int64_t lo = std::numeric_limits<T>::min(),
                          std::int64_t hi = std::numeric_limits<T>::max()) {
    return {key, [&out, lo, hi](Cursor& c, Kind kind) -> Read<void> {
                auto v = c.read_integer(kind);
                if (!v) return std::unexpected(v.error());
                if (*v < lo || *v > hi) return std::unexpected(c.fail("integer out of range"));
                out = static_cast<T>(*v);
                return {};
            }};
}

FieldReader string_field(std::string_view key, std::optional<std::string>& out) {
    return {key, [&out](Cursor& c, Kind kind) -> Read<void> {
                if (kind != Kind::String) return std::unexpected(c.fail("expected a String"));
                auto v = c.read_string();
                if (!v) return std::unexpected(v.error());
                out = std::move(*v);
                return {};
            }};
}

// A sub-compound read by `fill`; any other kind where a compound belongs fails the read.
template <class T>
FieldReader compound_field(std::string_view key, std::optional<T>& out,
                           Read<void> (*fill)(Cursor&, T&)) {
    return {key, [&out, fill](Cursor& c, Kind kind) -> Read<void> {
                if (kind != Kind::Compound) return std::unexpected(c.fail("expected a Compound"));
                if (auto entered = c.enter_compound(); !entered) return entered;
                T value;
                if (auto r = fill(c, value); !r) return r;
                out = std::move(value);
                return {};
            }};
}

Read<void> fill_version(Cursor& c, LevelVersion& v) {
    const FieldReader fields[] = {string_field("Name", v.name)};
    return read_fields(c, fields);
}

Read<void> fill_world_gen(Cursor& c, WorldGenSettings& w) {
    const FieldReader fields[] = {integer_field("seed", w.seed)};
    return read_fields(c, fields);
}

Read<void> fill_player(Cursor& c, PlayerData& p) {
    const FieldReader fields[] = {integer_field("playerGameType", p.player_game_type)};
    return read_fields(c, fields);
}

Read<void> fill_level(Cursor& c, LevelData& d) {
    const FieldReader fields[] = {
        string_field("LevelName", d.level_name),
        integer_field("LastPlayed", d.last_played),
        integer_field("GameType", d.game_type),
        integer_field("hardcore", d.hardcore),
        integer_field("Difficulty", d.difficulty),
        compound_field("Version", d.version, &fill_version),
        compound_field("WorldGenSettings", d.world_gen, &fill_world_gen),
        integer_field("RandomSeed", d.random_seed),
        compound_field("Player", d.player, &fill_player),
    };
    return read_fields(c, fields);
}

// The root compound: only Data is read, once; every other root entry is skipped.
Read<LevelData> read_root(std::string_view raw) {
    Cursor cursor(raw);
    if (auto root = cursor.enter_root(); !root) return std::unexpected(root.error());
    std::optional<LevelData> data;
    const FieldReader fields[] = {compound_field("Data", data, &fill_level)};
    if (auto r = read_fields(cursor, fields); !r) return std::unexpected(r.error());
    if (!data) return std::unexpected(cursor.fail("no Data compound"));
    return std::move(*data);
}

// The whole file, or nothing when it cannot be read or passes the cap.
std::optional<std::string> read_capped(const std::filesystem::path& file) {
    const auto info = platform::path_info(file, platform::Links::follow);
    if (!info || info->kind != platform::FileKind::regular) return std::nullopt;
    if (info->size > kMaxLevelDatBytes) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes;
    char buffer[64 * 1024];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > kMaxLevelDatBytes) return std::nullopt;
    }
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace

std::optional<LevelData> parse_level_data(std::string_view file_bytes) {
    // Not gzip, or a damaged stream: go on with the bytes as read. A stream that inflates past
    // the cap ends here too, since its bytes still begin with the magic.
    auto inflated = nbt::gunzip(file_bytes, kMaxLevelDatBytes);
    std::string_view raw = inflated ? std::string_view(*inflated) : file_bytes;
    if (nbt::looks_gzipped(raw)) return std::nullopt;
    auto data = read_root(raw);
    if (!data) return std::nullopt;
    return std::move(*data);
}

std::optional<LevelData> read_level_data(const std::filesystem::path& world_folder) {
    auto bytes = read_capped(world_folder / "level.dat");
    if (!bytes) return std::nullopt;
    return parse_level_data(*bytes);
}

WorldSummary summarize_world(std::string_view folder, const std::optional<LevelData>& data) {
    const LevelData d = data.value_or(LevelData{});
    WorldSummary s;
    s.display_name = d.level_name && !d.level_name->empty() ? *d.level_name : std::string(folder);
    s.last_played = d.last_played.value_or(0);
    if (d.player && d.player->player_game_type)
        s.game_mode = *d.player->player_game_type;
    else if (d.game_type)
        s.game_mode = *d.game_type;
    s.hardcore = d.hardcore.value_or(0) != 0;
    if (d.difficulty) s.difficulty = *d.difficulty;
    if (d.version) s.version_name = d.version->name;
    if (d.world_gen && d.world_gen->seed)
        s.seed = d.world_gen->seed;
    else
        s.seed = d.random_seed;
    return s;
}

}  // namespace vexora
