#pragma once
// A pack's override folders extracted into the game folder, with the user's changes kept.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "packwiz/state/manifest.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/modpack/pack_archive.hpp"

namespace vexora {

// Copies the files below each of `folders` ("overrides", then "client-overrides"; trailing '/'
// ignored) into the game folder and records them in next.files (SHA-512) and, where they
// qualify, next.mods (source "local"). A path that a later folder also holds is taken from the
// later folder only. Entries whose name fails platform::check_relative_path, folders, links and
// devices are skipped. The user's changes survive:
//  - a target the user changed since `previous` recorded it is kept (and its previous record
//    carried into `next`) while the pack's content for it is what `previous` recorded;
//  - an existing file under saves/ is never replaced;
//  - a path in next.files whose file still has that record (placed by this install, such as a
//    downloaded file) is replaced.
// A target that already holds the content is not rewritten; any other is replaced whole through
// a part file beside it. Entries stream to their targets, so no entry is held in memory.
// Modpack "read {}: {}" when an entry cannot be read, and Io on the folder or the file, end the
// call; files written stay, and the file whose write failed keeps what it held.
CoreResult<void> extract_pack_folders(const PackArchive& archive,
                                      std::span<const std::string> folders,
                                      const std::filesystem::path& game_dir,
                                      const packwiz::Manifest& previous, packwiz::Manifest& next);
// extract_pack_folders with one folder.
CoreResult<void> extract_pack_folder(const PackArchive& archive, std::string_view folder,
                                     const std::filesystem::path& game_dir,
                                     const packwiz::Manifest& previous, packwiz::Manifest& next);

}  // namespace vexora
