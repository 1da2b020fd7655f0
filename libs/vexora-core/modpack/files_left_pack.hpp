#pragma once
// The files an update of a pack no longer lists, removed from the game folder.

#include <filesystem>
#include <map>
#include <string>

#include "packwiz/state/manifest.hpp"

namespace vexora {

// Deletes each file `previous` records that `next_files` does not, while it still has its
// recorded hash; never below saves/, never a path the pack may not name, never a folder.
// Failures are ignored.
void remove_files_left_pack(const std::filesystem::path& game_dir,
                            const packwiz::Manifest& previous,
                            const std::map<std::string, packwiz::FileRecord>& next_files);

}  // namespace vexora
