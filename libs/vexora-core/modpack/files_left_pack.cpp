/*
 * Walks the earlier manifest and deletes what dropped out of the next file list, trying the cheap
 * path tests before hashing a file.
 */
#include "vexora-core/modpack/files_left_pack.hpp"

#include "platform/path_join.hpp"
#include "platform/path_text.hpp"
#include "vexora-core/modpack/game_files.hpp"

namespace vexora {

void remove_files_left_pack(const std::filesystem::path& game_dir,
                            const packwiz::Manifest& previous,
                            const std::map<std::string, packwiz::FileRecord>& next_files) {
    for (const auto& [relative, record] : previous.files) {
        if (next_files.contains(relative) || under_saves(relative)) continue;
        if (!platform::check_relative_path(relative)) continue;
        // A file the user changed since is theirs now.
        if (!file_matches_record(game_dir, relative, record)) continue;
        std::error_code ignored;
        const std::filesystem::path target = game_dir / platform::path_from_text(relative);
        // symlink_status does not follow links, so a link stays even when the file it points to
        // matched the recorded hash.
        if (std::filesystem::is_regular_file(std::filesystem::symlink_status(target, ignored)))
            std::filesystem::remove(target, ignored);
    }
}

}  // namespace vexora
