#pragma once
// Where an instance keeps its schematics (one folder per format, by a fixed rule the instance
// can override) and schematics.json beside instance.json, the cache of where each stored file
// came from. The files are the library: the index only adds metadata, so reading it never
// fails and a damaged one is dropped and replaced by the next write.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/record.hpp"
#include "vexora-core/content/installed_content.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/core/record_locks.hpp"
#include "vexora-core/schematic/schematic_records.hpp"

namespace vexora {

struct InstalledMetadata {
    std::string provider;    // web source id, empty for a local file
    std::string project_id;  // empty for a local file
    std::string format;
    std::optional<std::string> original_format;  // none when stored in its own format
    std::string title;
    std::optional<std::string> description;
    std::optional<std::string> image_url;
    std::optional<std::string> author;
    std::optional<std::string> web_url;
    friend bool operator==(const InstalledMetadata&, const InstalledMetadata&) = default;
};

struct InstalledIndex {
    // Every stored file under its full path text and under its bare file name.
    std::map<std::string, InstalledMetadata> entries;
    friend bool operator==(const InstalledIndex&, const InstalledIndex&) = default;
};

// An override of exactly this format name, trimmed and not blank, is the folder: absolute when
// it begins with "/", else below the game folder. Otherwise "schem" and "schematic" go to
// "config/worldedit/schematics" with WorldEdit and without Litematica, and everything else to
// "schematics". Never touches the disk.
std::filesystem::path schematic_folder(const std::filesystem::path& game_dir,
                                       const std::map<std::string, std::string>& schematic_folders,
                                       const std::vector<InstalledContent>& rows,
                                       std::string_view format);

// A path or name as index keys and listings show it: invalid UTF-8 replaced.
std::string schematic_path_text(const std::filesystem::path& path);

// The stem of the name with every "-" and "_" as one space; nothing else changes.
std::string title_from_file_name(std::string_view file_name);

// Empty when the file is missing, unreadable or not a valid index.
InstalledIndex read_installed_index(const std::filesystem::path& index_path);

// Pretty with two-space indentation, replaced atomically; the folder is created first.
CoreResult<void> write_installed_index(const std::filesystem::path& index_path,
                                       const InstalledIndex& index);

// Records the stored file under its path and its name (the project id, ".", the format when
// the path has no name), replacing what was there. Of a detail the record keeps the title
// (the file name's title when empty), the excerpt as description (none when empty), the
// picture, the author and the page. The read-change-write holds the index's
// lock in `locks`.
CoreResult<void> record_installed_schematic(RecordLocks& locks,
                                            const std::filesystem::path& index_path,
                                            const std::filesystem::path& stored,
                                            std::string_view provider, std::string_view project_id,
                                            std::string_view format,
                                            const std::optional<std::string>& original_format,
                                            const std::optional<SchematicDetail>& detail);

// Drops the records under the file's path and under its name; the index is rewritten also
// when neither was there.
CoreResult<void> forget_installed_schematic(RecordLocks& locks,
                                            const std::filesystem::path& index_path,
                                            const std::filesystem::path& stored);

}  // namespace vexora

template <>
struct json::Record<vexora::InstalledMetadata> {
    using T = vexora::InstalledMetadata;
    static constexpr std::string_view name = "InstalledMetadata";
    static constexpr bool object_only = true;
    static constexpr auto fields = std::tuple{
        field("provider", &T::provider, Presence::Required),
        field("project_id", &T::project_id, Presence::Required),
        field("format", &T::format, Presence::Required),
        field("original_format", &T::original_format, Presence::Optional),
        field("title", &T::title, Presence::Required),
        field("description", &T::description, Presence::Optional),
        field("image_url", &T::image_url, Presence::Optional),
        field("author", &T::author, Presence::Optional),
        field("web_url", &T::web_url, Presence::Optional),
    };
};

template <>
struct json::Record<vexora::InstalledIndex> {
    using T = vexora::InstalledIndex;
    static constexpr std::string_view name = "InstalledIndex";
    static constexpr bool object_only = true;
    static constexpr auto fields = std::tuple{field("entries", &T::entries, Presence::Defaulted)};
};
