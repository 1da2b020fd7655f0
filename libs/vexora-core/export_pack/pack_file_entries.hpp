#pragma once
// The .mrpack side of the selected content items: each one an index entry Modrinth serves, a
// file the pack carries, or left out when it cannot be read. Looked up 16 at a time.

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "packwiz/modrinth/modrinth_client.hpp"
#include "vexora-core/content/installed_content.hpp"
#include "vexora-core/export/export_records.hpp"

namespace vexora {

// A file the pack carries under its overrides, read from `file` when the archive is written.
struct PackOverride {
    std::string rel_path;        // game-folder-relative, "/"-separated; the entry's name below overrides/
    std::filesystem::path file;  // the regular file it is read from
};

struct PackFileResult {
    struct IndexEntry {
        nlohmann::json entry;  // its file entry in modrinth.index.json
    };
    struct Override {
        PackOverride file;
    };
    struct Skipped {};
    std::variant<IndexEntry, Override, Skipped> value;
};

PackFileResult resolve_pack_file(const InstalledContent& item, const std::filesystem::path& game_dir,
                                 const packwiz::ModrinthClient& modrinth, const ExportSelection& selection);
// One result per item, in item order.
std::vector<PackFileResult> build_pack_files(const std::vector<InstalledContent>& items,
                                             const std::filesystem::path& game_dir,
                                             const packwiz::ModrinthClient& modrinth,
                                             const ExportSelection& selection);

}  // namespace vexora
