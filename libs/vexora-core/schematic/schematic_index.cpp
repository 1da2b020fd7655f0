/*
 * Picks the folder for each format, turns paths into index keys and titles, and loads, changes and
 * saves the metadata index. Recording and forgetting follow one path: take the lock for the index
 * path, read the whole index, change its map, write the whole index back. Both build their keys
 * with schematic_path_text, so a record is found again only while that conversion stays the same.
 * The plain read and write functions take no lock themselves, so a caller that changes the index
 * through them must hold it.
 */
#include "vexora-core/schematic/schematic_index.hpp"

#include <system_error>

#include "json/codec.hpp"
#include "platform/atomic_file.hpp"
#include "platform/path_text.hpp"
#include "utf8/utf8_text.hpp"
#include "vexora-core/core/text.hpp"
#include "vexora-core/schematic/schematic_formats.hpp"

namespace vexora {

namespace fs = std::filesystem;

fs::path schematic_folder(const fs::path& game_dir,
                          const std::map<std::string, std::string>& schematic_folders,
                          const std::vector<InstalledContent>& rows, std::string_view format) {
    // The key must equal the format name exactly, so an override for "schem" has no effect on
    // "schematic". A blank value falls through to the default rule below instead of naming the
    // game folder itself.
    if (auto set = schematic_folders.find(std::string(format)); set != schematic_folders.end()) {
        const std::string_view folder = trim_unicode(set->second);
        if (!folder.empty())
            return folder.front() == '/' ? platform::path_from_text(folder)
                                         : game_dir / platform::path_from_text(folder);
    }
    const SchematicModDetection mods = detect_schematic_mods(rows);
    if ((format == "schem" || format == "schematic") && mods.worldedit && !mods.litematica)
        return game_dir / "config" / "worldedit" / "schematics";
    return game_dir / "schematics";
}

std::string schematic_path_text(const fs::path& path) {
    return utf8::lossy(platform::path_text(path));
}

// For example, "my-big_house.schem" becomes "my big house".
std::string title_from_file_name(std::string_view file_name) {
    return replace_char_pair(schematic_stem(file_name), '-', '_', ' ');
}

InstalledIndex read_installed_index(const fs::path& index_path) {
    auto bytes = platform::read_file(index_path);
    // A failed read and a failed parse both end as an empty index, so callers cannot tell them
    // from an index without entries.
    if (!bytes) return {};
    auto index = json::read_text<InstalledIndex>(*bytes);
    if (!index) return {};
    return std::move(*index);
}

CoreResult<void> write_installed_index(const fs::path& index_path, const InstalledIndex& index) {
    if (index_path.has_parent_path()) {
        std::error_code code;
        fs::create_directories(index_path.parent_path(), code);
        if (code) return std::unexpected(CoreError::io(index_path.parent_path(), code));
    }
    // The whole text is built first and swapped in as one replacement, so a reader that takes no
    // lock does not meet a half-written index.
    if (auto written =
            platform::atomic_replace(index_path, json::to_text(index, json::Layout::Pretty));
        !written)
        return std::unexpected(CoreError::io(index_path, written.error()));
    return {};
}

namespace {

std::optional<std::string> present_text(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return text;
}

}  // namespace

CoreResult<void> record_installed_schematic(RecordLocks& locks, const fs::path& index_path,
                                            const fs::path& stored, std::string_view provider,
                                            std::string_view project_id, std::string_view format,
                                            const std::optional<std::string>& original_format,
                                            const std::optional<SchematicDetail>& detail) {
    const std::string name_key = stored.has_filename()
                                     ? schematic_path_text(stored.filename())
                                     : std::string(project_id) + "." + std::string(format);
    InstalledMetadata record;
    record.provider = provider;
    record.project_id = project_id;
    record.format = format;
    // Both names go through lower_format_name, so a difference in letter case alone does not mark
    // the file as converted.
    if (original_format && lower_format_name(*original_format) != lower_format_name(format))
        record.original_format = original_format;
    record.title =
        detail && !detail->title.empty() ? detail->title : title_from_file_name(name_key);
    if (detail) {
        record.description = present_text(detail->excerpt);
        record.image_url = detail->featured_image;
        record.author = detail->author;
        record.web_url = detail->web_url;
    }

    // Held until the function returns. If the lock were taken after the read, two writers could
    // start from the same index and the later write would drop the other's record.
    auto held = locks.lock(index_path);
    InstalledIndex index = read_installed_index(index_path);
    // The first insert copies the record and the second moves it, so their order matters: swapped
    // as they stand, the full-path entry would receive a moved-from record.
    index.entries.insert_or_assign(schematic_path_text(stored), record);
    index.entries.insert_or_assign(name_key, std::move(record));
    return write_installed_index(index_path, index);
}

CoreResult<void> forget_installed_schematic(RecordLocks& locks, const fs::path& index_path,
                                            const fs::path& stored) {
    auto held = locks.lock(index_path);
    InstalledIndex index = read_installed_index(index_path);
    index.entries.erase(schematic_path_text(stored));
    if (stored.has_filename()) index.entries.erase(schematic_path_text(stored.filename()));
    return write_installed_index(index_path, index);
}

}  // namespace vexora
