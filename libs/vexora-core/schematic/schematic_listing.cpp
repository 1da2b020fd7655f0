/*
 * Builds the listing of an instance's schematic files from what is on disk, then adds what the
 * index knows. Data runs through fixed stages: resolve and deduplicate the folders, scan them,
 * join each file with its record, infer missing original formats, sort by title. Inference
 * compares entries with one another, so it has to wait until every folder has been scanned. The
 * instance-level function only gathers the inputs and hands them to the folder-level one.
 */
#include "vexora-core/schematic/schematic_listing.hpp"

#include <algorithm>
#include <set>
#include <system_error>

#include "json/codec.hpp"
#include "ordering/stable_sort.hpp"
#include "platform/path_text.hpp"
#include "platform/unicode_case.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/schematic/schematic_formats.hpp"
#include "vexora-core/schematic/schematic_index.hpp"

namespace vexora {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> non_empty(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return text;
}

// The format comes from the file's extension, not from the record, so a stale record cannot change
// it.
SchematicEntry make_entry(const fs::path& file, const std::string& format,
                          const InstalledIndex& index) {
    SchematicEntry entry;
    entry.filename = schematic_path_text(file.filename());
    entry.path = schematic_path_text(file);
    entry.format = format;
    auto found = index.entries.find(entry.path);
    // The full path is tried first because two folders may hold files of the same name. The bare
    // name is the second chance: a record made under another folder still matches after the file
    // has moved.
    if (found == index.entries.end()) found = index.entries.find(entry.filename);
    if (found == index.entries.end()) {
        entry.title = title_from_file_name(entry.filename);
        return entry;
    }
    const InstalledMetadata& record = found->second;
    entry.title = record.title;
    entry.description = record.description;
    entry.image_url = record.image_url;
    entry.author = record.author;
    entry.source = non_empty(record.provider);
    entry.project_id = non_empty(record.project_id);
    entry.web_url = record.web_url;
    entry.original_format = record.original_format;
    return entry;
}

// A copy converted from a source's own format names that format when exactly one sibling of
// the same project, in a format the source serves, tells which it was.
void infer_original_formats(std::vector<SchematicEntry>& entries) {
    // The matching reads source, project, path and format, none of which this loop changes, so the
    // result does not depend on the order of the entries.
    const std::vector<SchematicEntry> before = entries;
    for (auto& entry : entries) {
        if (entry.original_format || !entry.source || !entry.project_id) continue;
        // A format the source itself serves may be a direct download, so nothing is inferred for
        // it.
        if (provider_serves_format(*entry.source, entry.format)) continue;
        std::set<std::string> candidates;
        for (const auto& other : before) {
            if (other.source == entry.source && other.project_id == entry.project_id &&
                other.path != entry.path && provider_serves_format(*entry.source, other.format))
                candidates.insert(other.format);
        }
        // The set counts formats, not files: two siblings in the same served format still give one
        // candidate. Siblings in two different served formats leave the answer open, and the field
        // stays absent.
        if (candidates.size() == 1) entry.original_format = *candidates.begin();
    }
}

}  // namespace

CoreResult<std::vector<SchematicEntry>> list_instance_schematics(
    const fs::path& game_dir, const fs::path& index_path,
    const std::map<std::string, std::string>& schematic_folders,
    const std::vector<InstalledContent>& rows) {
    const InstalledIndex index = read_installed_index(index_path);

    // path's ordering compares component by component.
    std::vector<fs::path> folders;
    // Several formats usually share a folder, which must be scanned once. With no overrides and no
    // WorldEdit, all formats resolve to "schematics" and one folder remains.
    for (auto format : kSchematicFormats) {
        fs::path folder = schematic_folder(game_dir, schematic_folders, rows, format);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(std::move(folder));
    }
    std::sort(folders.begin(), folders.end());

    std::vector<SchematicEntry> entries;
    std::set<std::string> listed;
    for (const auto& folder : folders) {
        std::error_code code;
        fs::directory_iterator it(folder, code);
        // A missing folder is the normal state before the first schematic is stored, so it is told
        // apart from one that exists but cannot be opened.
        if (code == std::errc::no_such_file_or_directory) continue;
        if (code) return std::unexpected(CoreError::io(folder, code));
        for (; it != fs::directory_iterator(); it.increment(code)) {
            std::error_code entry_code;
            // symlink_status reports on the link itself, so a link to a regular file is not taken
            // for one. An entry whose status cannot be read is skipped without failing the
            // listing.
            const fs::file_status status = it->symlink_status(entry_code);
            if (entry_code || !fs::is_regular_file(status)) continue;
            const fs::path& file = it->path();
            const auto format = schematic_extension(platform::path_text(file.filename()));
            if (!format || !is_schematic_format(*format)) continue;
            // insert reports false for a path text already listed, which keeps each path text to
            // one entry.
            if (!listed.insert(schematic_path_text(file)).second) continue;
            entries.push_back(make_entry(file, *format, index));
        }
        // A folder that fails part-way through is listed as far as it could be read.
    }

    infer_original_formats(entries);

    // The lower-cased title is computed once per entry instead of in every comparison. std::move
    // here is only a cast; the entry is moved inside emplace_back, after the key has been made
    // from its title.
    std::vector<std::pair<std::string, SchematicEntry>> keyed;
    keyed.reserve(entries.size());
    for (auto& entry : entries)
        keyed.emplace_back(platform::unicode_full_lower(entry.title), std::move(entry));
    // Entries whose lower-cased titles are equal keep the order in which the scan found them.
    ordering::stable_sort(keyed, [](const auto& a, const auto& b) { return a.first < b.first; });
    entries.clear();
    for (auto& [key, entry] : keyed) entries.push_back(std::move(entry));
    return entries;
}

CoreResult<std::vector<SchematicEntry>> schematics_of_instance(const CoreContext& core,
                                                               std::string_view instance_id) {
    auto instance = load_instance(core.data_dir, instance_id);
    if (!instance) return std::unexpected(instance.error());
    // The rows only help to choose default folders, so a failure here is tolerated while the other
    // lookups end the call.
    auto rows = list_installed_content(instance_context(core, instance_id));
    auto game = game_dir(core.data_dir, instance_id);
    if (!game) return std::unexpected(game.error());
    auto index = schematics_index_path(core.data_dir, instance_id);
    if (!index) return std::unexpected(index.error());
    return list_instance_schematics(*game, *index, instance->schematic_folders,
                                    rows ? *rows : std::vector<InstalledContent>{});
}

std::string serialize_schematic_entries(const std::vector<SchematicEntry>& entries) {
    return json::to_text(entries, json::Layout::Compact);
}

}  // namespace vexora
