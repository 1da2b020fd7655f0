#pragma once
// What the other launchers knew about the mods and packs of an imported instance, recorded as
// user-content items of the new instance: the Modrinth App's cache tables, or the packwiz
// metafiles in mods/.index. Best effort: only writing user_content.json can fail.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vexora-core/core/core_error.hpp"
#include "vexora-core/import/importable.hpp"

namespace vexora {

// One item of user_content.json as the import writes it; "version" is always null.
struct ImportedContentItem {
    std::string name;
    std::string filename;
    std::string path;  // relative to the game folder, '/' separated
    std::string category;
    std::string source;
    std::optional<std::int64_t> curseforge_id;
    std::optional<std::int64_t> curseforge_file;
    std::optional<std::string> modrinth_id;
    std::optional<std::string> modrinth_version;
    friend bool operator==(const ImportedContentItem&, const ImportedContentItem&) = default;
};

struct IndexMetafile {
    std::optional<std::string> name;
    std::optional<std::string> filename;
    std::optional<std::int64_t> curseforge_project;
    std::optional<std::int64_t> curseforge_file;
    std::optional<std::string> modrinth_id;
    std::optional<std::string> modrinth_version;
    friend bool operator==(const IndexMetafile&, const IndexMetafile&) = default;
};

// The keys of a packwiz metafile that name the mod on its platforms.
IndexMetafile parse_index_metafile(std::string_view text);

// The items of the entry, from the source game folder the import copied.
std::vector<ImportedContentItem> collect_content_identities(
    const ImportableInstance& entry, const std::filesystem::path& game_folder);
// The cache rows of profile `key` in the app.db two folders above the profile folder.
std::vector<ImportedContentItem> read_modrinth_app_identities(std::string_view profile_path,
                                                              std::string_view key);
// The metafiles <game folder>/mods/.index/*.toml, in listing order.
std::vector<ImportedContentItem> read_packwiz_index_identities(
    const std::filesystem::path& game_folder);

// Writes <data>/instances/<id>/user_content.json with the items, replacing what was there.
CoreResult<void> write_imported_user_content(const std::filesystem::path& data_dir,
                                             std::string_view id,
                                             const std::vector<ImportedContentItem>& items);

}  // namespace vexora
