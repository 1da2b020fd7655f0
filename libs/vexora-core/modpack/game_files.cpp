#include "vexora-core/modpack/game_files.hpp"

#include "modplatform/client/hash_hex.hpp"
#include "platform/atomic_file.hpp"
#include "platform/path_join.hpp"
#include "platform/staged_file.hpp"

namespace vexora {

CoreResult<void> write_game_file(const std::filesystem::path& game_dir, std::string_view relative,
                                 std::string_view bytes) {
    if (!platform::check_relative_path(relative))
        return std::unexpected(CoreError::io(std::filesystem::path(std::string(relative)),
                                             std::string("unsafe path in pack")));
    const std::filesystem::path target = game_dir / std::string(relative);
    const std::filesystem::path folder = target.parent_path();
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    if (code) return std::unexpected(CoreError::io(folder, code));
    // The rename alone keeps readers (a running game) from half a file.
    if (auto written = platform::write_staged(target, bytes); !written)
        return std::unexpected(CoreError::io(target, written.error()));
    return {};
}

bool file_matches_sha512(const std::filesystem::path& game_dir, std::string_view relative,
                         const std::optional<std::string>& expected) {
    if (!expected || !platform::check_relative_path(relative)) return false;
    const auto bytes = read_regular_file(game_dir / std::string(relative));
    if (!bytes || bytes->empty()) return false;
    return modplatform::same_digest(modplatform::hash_hex("sha512", *bytes), *expected);
}

bool file_matches_record(const std::filesystem::path& game_dir, std::string_view relative,
                         const packwiz::FileRecord& record) {
    if (!platform::check_relative_path(relative)) return false;
    const auto bytes = read_regular_file(game_dir / std::string(relative));
    return bytes && bytes_match_record(*bytes, record);
}

packwiz::FileRecord sha512_record(std::string_view bytes) {
    return {modplatform::hash_hex("sha512", bytes), "sha512"};
}

bool bytes_match_record(std::string_view bytes, const packwiz::FileRecord& record) {
    return !record.hash.empty() &&
           modplatform::same_digest(modplatform::hash_hex(record.hash_format, bytes), record.hash);
}

std::optional<std::string> read_regular_file(const std::filesystem::path& file) {
    std::error_code code;
    if (!std::filesystem::is_regular_file(file, code)) return std::nullopt;
    auto bytes = platform::read_file(file);
    if (!bytes) return std::nullopt;
    return std::move(*bytes);
}

bool under_saves(std::string_view relative) { return relative.starts_with("saves/"); }

}  // namespace vexora
