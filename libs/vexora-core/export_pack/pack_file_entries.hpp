#pragma once
// The .mrpack side of the selected content items: each one an index entry Modrinth serves, a
// file the pack carries, or left out when it cannot be read. Looked up 16 at a time. Files are
// only measured here; an override's bytes are read when the archive is written.

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "modplatform/modrinth/modrinth_client.hpp"
#include "runtime/stop.hpp"
#include "vexora-core/content/export_selection.hpp"
#include "vexora-core/content/installed_content.hpp"
#include "vexora-core/export_setup/export_records.hpp"

namespace vexora {

// A file the pack carries under its overrides, read from `file` when the archive is written;
// `rel_path` is the entry's name below overrides/.
using PackOverride = ExportFile;

struct MrpackFileResult {
    struct IndexEntry {
        nlohmann::json entry;  // its file entry in modrinth.index.json
    };
    struct Override {
        PackOverride file;
    };
    struct Skipped {};
    std::variant<IndexEntry, Override, Skipped> value;
};

// The length of the regular file at `file` (links followed) when it can be opened for
// reading; none for anything else. Never blocks on a FIFO.
std::optional<std::uint64_t> readable_file_size(const std::filesystem::path& file);

// Skipped when the item's path is not a plain relative path or names no readable regular file.
MrpackFileResult resolve_pack_file(const InstalledContent& item,
                                   const std::filesystem::path& game_dir,
                                   const modplatform::ModrinthClient& modrinth,
                                   const ExportSelection& selection);
// One result per item, in item order; at most 16 items at a time, no thread for no items.
// Items not begun when `stop` is requested are Skipped without a lookup.
std::vector<MrpackFileResult> build_pack_files(const std::vector<InstalledContent>& items,
                                               const std::filesystem::path& game_dir,
                                               const modplatform::ModrinthClient& modrinth,
                                               const ExportSelection& selection,
                                               const runtime::StopToken& stop = {});

}  // namespace vexora
