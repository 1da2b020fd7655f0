/*
 * Finds the app's folder and turns the rows of its profile table into import entries.
 * read_modrinth_app_profiles runs one query and passes the texts of each row through small helpers
 * that treat empty or malformed values as absent. A missing or unreadable database gives an empty
 * list.
 */
#include "vexora-core/import/modrinth_app.hpp"

#include <nlohmann/json.hpp>

#include "platform/path_text.hpp"
#include "platform/unicode_case.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/import/icon_data.hpp"
#include "vexora-core/import/source_files.hpp"
#include "vexora-core/import/sqlite_reader.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;
using import_detail::is_regular;

// The order of the columns is fixed by the numbers given to query->text below, from 0 for path to
// 8 for linked_version_id; a change here needs the same change there. json() gives the groups as
// JSON text, which first_group parses.
constexpr std::string_view kProfilesQuery =
    "SELECT path, name, icon_path, game_version, mod_loader, mod_loader_version, json(groups), "
    "linked_project_id, linked_version_id FROM profiles";

std::optional<std::string> non_empty(std::optional<std::string> text) {
    if (text && text->empty()) return std::nullopt;
    return text;
}

// The first name of a JSON array of names.
std::optional<std::string> first_group(const std::optional<std::string>& groups) {
    // The array is taken whole or not at all: ["A","B"] gives "A", while ["A",1] gives no group.
    // An empty first name also gives none, even if others follow.
    if (!groups) return std::nullopt;
    const auto doc = nlohmann::json::parse(*groups, nullptr, false);
    if (!doc.is_array() || doc.empty()) return std::nullopt;
    for (const auto& name : doc)
        if (!name.is_string()) return std::nullopt;
    return non_empty(doc.front().get<std::string>());
}

// A relative path is tried below the app folder first, then below the profile's own folder. The
// first regular file decides: if icon_data_url refuses it, for example for its size, the second
// place is not tried.
std::optional<std::string> profile_icon(const fs::path& app, const std::string& profile,
                                        const std::optional<std::string>& icon_path) {
    if (!icon_path || icon_path->empty()) return std::nullopt;
    const fs::path icon = platform::path_from_text(*icon_path);
    if (icon.is_absolute()) return is_regular(icon) ? icon_data_url(icon) : std::nullopt;
    for (const fs::path& candidate :
         {app / icon, app / "profiles" / platform::path_from_text(profile) / icon})
        if (is_regular(candidate)) return icon_data_url(candidate);
    return std::nullopt;
}

}  // namespace

std::optional<fs::path> modrinth_app_folder(const fs::path& roaming) {
    for (const char* name : {"ModrinthApp", "com.modrinth.theseus"}) {
        if (import_detail::is_folder(roaming / platform::path_from_text(name)))
            return roaming / platform::path_from_text(name);
    }
    return std::nullopt;
}

std::vector<ImportableInstance> read_modrinth_app_profiles(const fs::path& app) {
    std::vector<ImportableInstance> out;
    const fs::path file = app / "app.db";
    if (!is_regular(file)) return out;
    auto db = import_detail::SqliteReader::open(file);
    if (!db) return out;
    auto query = db->prepare(kProfilesQuery);
    if (!query) return out;
    using Step = import_detail::SqliteQuery::Step;
    // Any result other than a row ends the loop, and the entries read so far are kept.
    while (query->step() == Step::Row) {
        auto key = query->text(0);
        auto name = query->text(1);
        auto minecraft = query->text(3);
        auto loader = query->text(4);
        // These four fill required fields of the entry, so a row lacking one is passed over. The
        // other columns may be missing.
        if (!key || !name || !minecraft || !loader) continue;
        ImportableInstance entry;
        entry.source = "modrinth";
        entry.name = std::move(*name);
        entry.minecraft = std::move(*minecraft);
        // Lower-cased because the loader names are compared exactly when the entry is imported.
        entry.loader = platform::unicode_full_lower(*loader);
        entry.loader_version = non_empty(query->text(5));
        entry.group = first_group(query->text(6));
        entry.icon = profile_icon(app, *key, query->text(2));
        entry.path = display_path(app / "profiles" / platform::path_from_text(*key));
        auto project = non_empty(query->text(7));
        auto version = non_empty(query->text(8));
        // Project and version are set together or not at all, as one without the other names no
        // pack.
        if (project && version) {
            entry.pack_provider = "modrinth";
            entry.pack_id = std::move(project);
            entry.pack_version = std::move(version);
        }
        // Moved last, since the icon and the path above still need the key.
        entry.key = std::move(*key);
        out.push_back(std::move(entry));
    }
    return out;
}

}  // namespace vexora
