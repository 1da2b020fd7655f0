/*
 * Recovers which platform project the mod and pack files of another launcher's instance came from,
 * and records that for the new instance. collect_content_identities chooses a reader by the
 * entry's source: one queries an SQLite database near the profile, the other parses metafiles in
 * the game folder. Both pass over rows or files they cannot use, so an unreadable source gives an
 * empty list and no error. write_imported_user_content then turns the items into JSON and replaces
 * the file on disk.
 */
#include "vexora-core/import/content_identities.hpp"

#include <algorithm>
#include <charconv>
#include <map>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/atomic_file.hpp"
#include "platform/path_join.hpp"
#include "platform/path_text.hpp"
#include "platform/unicode_space.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/import/source_files.hpp"
#include "vexora-core/import/sqlite_reader.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;
using import_detail::SqliteQuery;
using import_detail::SqliteReader;

constexpr std::string_view kTitlesQuery =
    "SELECT id, json_extract(data, '$.title') FROM cache WHERE data_type = 'project'";
// The path and the project ids sit in different rows of one table. The self-join links them: a
// file_hash row gives path and hash, and the file row whose id is that hash gives project and
// version. Columns 0, 1 and 2 are read by position later, so their order matters.
constexpr std::string_view kFilesQuery =
    "SELECT json_extract(fh.data, '$.path'), json_extract(f.data, '$.project_id'), "
    "json_extract(f.data, '$.version_id') FROM cache fh JOIN cache f ON f.data_type = 'file' AND "
    "f.id = json_extract(fh.data, '$.hash') WHERE fh.data_type = 'file_hash'";

// Treats chars as a set and removes any number of them from both ends, so "[[a]]" with "[]" gives
// "a".
std::string_view strip_chars(std::string_view text, std::string_view chars) {
    while (!text.empty() && chars.find(text.front()) != std::string_view::npos)
        text.remove_prefix(1);
    while (!text.empty() && chars.find(text.back()) != std::string_view::npos)
        text.remove_suffix(1);
    return text;
}

// A decimal signed 64-bit number: an optional sign, then digits only.
std::optional<std::int64_t> read_int64(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-'))
        digits.remove_prefix(1);
    // Refuses an empty text and a lone sign, which also makes the front() below valid.
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // from_chars accepts a leading minus but not a plus, so "+42" is parsed as "42".
    if (text.front() == '+') text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number out of range is refused and not clamped: 9223372036854775808 is one above the
    // largest value and gives nothing.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Maps project id to title. When the query cannot be prepared the map is empty, and callers fall
// back to file names.
std::map<std::string, std::string> project_titles(SqliteReader& db) {
    std::map<std::string, std::string> titles;
    auto query = db.prepare(kTitlesQuery);
    if (!query) return titles;
    while (query->step() == SqliteQuery::Step::Row) {
        auto id = query->text(0);
        auto title = query->text(1);
        if (id && title && !title->empty()) titles[*id] = std::move(*title);
    }
    return titles;
}

// Absent optionals are written as null, so an item has the same keys whatever is known about it.
nlohmann::json item_json(const ImportedContentItem& item) {
    auto optional = [](const auto& value) {
        return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
    };
    return nlohmann::json{
        {"name", item.name},
        {"filename", item.filename},
        {"path", item.path},
        {"category", item.category},
        {"source", item.source},
        {"curseforge_id", optional(item.curseforge_id)},
        {"curseforge_file", optional(item.curseforge_file)},
        {"modrinth_id", optional(item.modrinth_id)},
        {"modrinth_version", optional(item.modrinth_version)},
        {"version", nullptr},
    };
}

}  // namespace

// Reads the text line by line as sections and key = value pairs, which is enough for the few keys
// wanted here; it is not a full TOML parser. Unknown keys are ignored, and a repeated key keeps
// its last value.
IndexMetafile parse_index_metafile(std::string_view text) {
    IndexMetafile out;
    std::string section;
    std::size_t start = 0;
    // A last line without a newline ends at text.size(), which moves start one past it and stops
    // the loop. An empty text gets one pass over an empty line.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = platform::trim_unicode_space(text.substr(start, end - start));
        start = end + 1;
        if (line.starts_with('[')) {
            section = strip_chars(line, "[]");
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = platform::trim_unicode_space(line.substr(0, eq));
        // Trims outside the quotes, strips them, then trims inside: a value written as " 'Some Mod
        // ' " ends as "Some Mod".
        const std::string value(platform::trim_unicode_space(
            strip_chars(platform::trim_unicode_space(line.substr(eq + 1)), "\"'")));
        // name and filename count only before the first section header, so equal keys inside a
        // section do not overwrite them.
        if (section.empty()) {
            if (key == "name") out.name = value;
            if (key == "filename") out.filename = value;
        } else if (section == "update.curseforge") {
            if (key == "project-id") out.curseforge_project = read_int64(value);
            if (key == "file-id") out.curseforge_file = read_int64(value);
        } else if (section == "update.modrinth") {
            if (key == "mod-id") out.modrinth_id = value;
            if (key == "version") out.modrinth_version = value;
        }
    }
    return out;
}

std::vector<ImportedContentItem> collect_content_identities(const ImportableInstance& entry,
                                                            const fs::path& game_folder) {
    if (entry.source == "modrinth") return read_modrinth_app_identities(entry.path, entry.key);
    return read_packwiz_index_identities(game_folder);
}

std::vector<ImportedContentItem> read_modrinth_app_identities(std::string_view profile_path,
                                                              std::string_view key) {
    std::vector<ImportedContentItem> out;
    // The profile folder is <app>/profiles/<profile>.
    const fs::path profile = platform::path_from_text(profile_path);
    const fs::path profiles = profile.parent_path();
    // The parent of a bare name is empty and the parent of a root is the root itself; both mean
    // there is no folder two levels up to look in.
    if (profiles.empty() || profiles == profile) return out;
    const fs::path app = profiles.parent_path();
    if (app.empty() || app == profiles) return out;
    const fs::path file = app / "app.db";
    if (!import_detail::is_regular(file)) return out;
    auto db = SqliteReader::open(file);
    if (!db) return out;
    const auto titles = project_titles(*db);
    auto query = db->prepare(kFilesQuery);
    if (!query) return out;
    // The slash keeps profile "Pack" from matching "Pack 2/mods/a.jar".
    const std::string prefix = std::string(key) + "/";
    while (query->step() == SqliteQuery::Step::Row) {
        const auto path = query->text(0);
        auto project = query->text(1);
        if (!path || !project || project->empty() || !path->starts_with(prefix)) continue;
        // For key "Pack", the path "Pack/mods/a.jar" gives rest "mods/a.jar", category "mods" and
        // filename "a.jar".
        const std::string rest = path->substr(prefix.size());
        const std::string category = rest.substr(0, rest.find('/'));
        if (category != "mods" && category != "resourcepacks" && category != "shaderpacks")
            continue;
        // The path later names files to rename and delete in the game folder.
        if (!platform::check_relative_path(rest)) continue;
        ImportedContentItem item;
        item.filename = rest.substr(rest.rfind('/') + 1);
        const auto title = titles.find(*project);
        item.name = title != titles.end() ? title->second : item.filename;
        item.path = rest;
        item.category = category;
        item.source = "modrinth";
        // Moved only now, because the title lookup above still needed the id.
        item.modrinth_id = std::move(project);
        if (auto version = query->text(2); version && !version->empty())
            item.modrinth_version = std::move(version);
        out.push_back(std::move(item));
    }
    return out;
}

std::vector<ImportedContentItem> read_packwiz_index_identities(const fs::path& game_folder) {
    std::vector<ImportedContentItem> out;
    std::error_code ec;
    fs::directory_iterator it(game_folder / "mods" / ".index", ec);
    // A missing .index folder sets ec, so the loop does not start; an error while advancing ends
    // it and keeps the items found so far.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        // path::extension gives nothing for a name whose only dot is its first character.
        if (it->path().extension() != ".toml") continue;
        const auto text = import_detail::read_text_file(it->path());
        if (!text) continue;
        IndexMetafile meta = parse_index_metafile(*text);
        if (!meta.filename) continue;
        ImportedContentItem item;
        // CurseForge takes precedence when a metafile names both platforms, though the ids of both
        // are still copied below. A metafile with neither is skipped.
        if (meta.curseforge_project)
            item.source = "curseforge";
        else if (meta.modrinth_id)
            item.source = "modrinth";
        else
            continue;
        item.path = "mods/" + *meta.filename;
        // The file name comes from the metafile's text, so the joined path has to pass the check
        // before an item is built on it.
        if (!platform::check_relative_path(item.path)) continue;
        // Copies the file name when there is no display name, so this must come before the move on
        // the next line.
        item.name = meta.name.value_or(*meta.filename);
        item.filename = std::move(*meta.filename);
        item.category = "mod";
        item.curseforge_id = meta.curseforge_project;
        item.curseforge_file = meta.curseforge_file;
        item.modrinth_id = std::move(meta.modrinth_id);
        item.modrinth_version = std::move(meta.modrinth_version);
        out.push_back(std::move(item));
    }
    return out;
}

CoreResult<void> write_imported_user_content(const fs::path& data_dir, std::string_view id,
                                             const std::vector<ImportedContentItem>& items) {
    auto file = user_content_path(data_dir, id);
    if (!file) return std::unexpected(file.error());
    std::error_code ec;
    fs::create_directories(file->parent_path(), ec);
    if (ec) return std::unexpected(CoreError::io(file->parent_path(), ec));
    nlohmann::json list = nlohmann::json::array();
    for (const auto& item : items) list.push_back(item_json(item));
    std::string text;
    // dump throws on strings that are not valid UTF-8, which names taken from another launcher's
    // data may contain. The text is finished before anything is written, so such an error leaves
    // an existing file unchanged.
    try {
        // nlohmann's objects keep their keys in ascending order.
        text = nlohmann::json{{"items", std::move(list)}}.dump(2);
    } catch (const nlohmann::json::exception& error) {
        return std::unexpected(CoreError::serialization("user_content", error.what()));
    }
    if (auto written = platform::atomic_replace(*file, text); !written)
        return std::unexpected(CoreError::io(*file, written.error()));
    return {};
}

}  // namespace vexora
