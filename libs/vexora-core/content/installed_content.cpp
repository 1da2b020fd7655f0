/*
 * Merges three sources into one list of rows, in falling precedence: the manifest's mods, the
 * user's items, then the files found by scanning the content folders. The set `seen` carries that
 * precedence from pass to pass: the first source to claim a path keeps it and later ones skip it,
 * so the passes must run in this order. Both kinds of record get their platform and ids from one
 * shared function, while scanned files are plainly local. Sorting comes last, once every pass has
 * added its rows.
 */
#include "vexora-core/content/installed_content.hpp"

#include <algorithm>
#include <array>
#include <numeric>
#include <set>

#include "json/codec.hpp"
#include "modplatform/provider/provider.hpp"
#include "ordering/stable_sort.hpp"
#include "platform/file_info.hpp"
#include "platform/folder_listing.hpp"
#include "platform/path_text.hpp"
#include "platform/unicode_case.hpp"
#include "utf8/utf8_text.hpp"
#include "vexora-core/content/content_switch.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/instance/instance_manifest.hpp"

namespace vexora {

namespace {

constexpr std::string_view kDisabled = ".disabled";
// Each name serves three times for a scanned file: as the folder to open, as the first part of the
// row's path and as its category.
constexpr std::array<std::string_view, 3> kContentFolders = {"mods", "resourcepacks",
                                                             "shaderpacks"};

// Asks only whether the lookup gave an answer; the kind of entry found is not looked at.
bool exists_following_links(const path& file) {
    return platform::path_info(file, platform::Links::follow).has_value();
}

bool ends_with(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The row of a loose file name, or none when the name is not listed: ".disabled" stripped,
// then at least four bytes ending in ".jar" or ".zip", exact case.
struct LooseName {
    std::string base;
    bool enabled = true;
};
// Strips at most one ".disabled". "a.jar.disabled" is 14 bytes, loses 9 and becomes "a.jar" with
// `enabled` false; "a.jar.disabled.disabled" becomes "a.jar.disabled", which has neither ending
// and gives none.
std::optional<LooseName> loose_name(std::string name) {
    LooseName out{std::move(name), true};
    if (ends_with(out.base, kDisabled)) {
        out.base.resize(out.base.size() - kDisabled.size());
        out.enabled = false;
    }
    if (out.base.size() < 4 || !(ends_with(out.base, ".jar") || ends_with(out.base, ".zip")))
        return std::nullopt;
    return out;
}

std::optional<std::string> decimal(std::optional<std::int64_t> id) {
    if (!id) return std::nullopt;
    return std::to_string(*id);
}

// A managed mod keeps its row even when its file is gone, unlike a user item. `enabled` false
// therefore covers a disabled file, a missing one and a path that gives no forms. The manifest row
// leaves version, title, description and icon empty.
InstalledContent managed_row(const packwiz::ManagedMod& mod, const path& game) {
    SourceIds ids = managed_mod_source(mod);
    InstalledContent row;
    row.name = mod.name;
    row.filename = mod.filename;
    row.path = mod.path;
    row.side = mod.side;
    row.category = mod.category;
    auto forms = content_file_forms(game, mod.path);
    row.enabled = forms && exists_following_links(forms->enabled);
    row.managed = true;
    row.source = std::move(ids.source);
    row.project_id = std::move(ids.project_id);
    row.version_id = std::move(ids.version_id);
    return row;
}

// None when the item's file is gone in both forms (or its path names no file).
std::optional<InstalledContent> item_row(const UserItem& item, const path& game) {
    auto forms = content_file_forms(game, item.path);
    if (!forms) return std::nullopt;
    // The enabled form is asked first and wins when both forms exist; the disabled form is looked
    // up only when the enabled one is absent.
    const bool enabled = exists_following_links(forms->enabled);
    if (!enabled && !exists_following_links(forms->disabled)) return std::nullopt;
    SourceIds ids = user_item_source(item);
    InstalledContent row;
    row.name = item.name;
    row.filename = item.filename;
    row.path = item.path;
    row.side = "client";
    row.category = item.category;
    row.enabled = enabled;
    row.managed = false;
    row.source = std::move(ids.source);
    row.project_id = std::move(ids.project_id);
    row.version_id = std::move(ids.version_id);
    row.version = item.version;
    row.title = item.title;
    row.description = item.description;
    row.icon_url = item.icon_url;
    return row;
}

// Something that stat (following links) finds to be a regular file. An entry the folder
// listing already knows to be a plain file needs no stat.
bool is_regular_entry(const platform::FolderEntry& entry, const std::string& folder) {
    using platform::FileKind;
    if (entry.kind == FileKind::regular) return true;
    // Only a link or an entry of unknown kind is worth a stat; a folder or other known kind is
    // turned down here.
    if (entry.kind != FileKind::symlink && entry.kind != FileKind::unknown) return false;
    // `folder` must already end in "/", because the name is simply appended. The listing's own
    // name is used rather than its lossy text, which may no longer name the file.
    auto info = platform::path_info(platform::path_from_text(folder + std::string(entry.name)),
                                    platform::Links::follow);
    return info && info->kind == FileKind::regular;
}

// The names are tested before the metadata: an entry that either test skips is skipped, and
// testing the cheap one first spares a stat for every file the records already listed.
void add_loose_files(const path& game, std::set<std::string>& seen,
                     std::vector<InstalledContent>& rows) {
    for (std::string_view folder : kContentFolders) {
        const path folder_dir = game / platform::path_from_text(folder);
        const std::string folder_path = platform::path_text(folder_dir) + "/";
        auto listing = platform::FolderListing::open(folder_dir);
        // A folder that cannot be opened, such as one the instance does not have, adds no rows and
        // does not stop the scan of the others.
        if (!listing) continue;
        while (const auto entry = listing->next()) {
            auto name = loose_name(utf8::lossy(entry->name));
            if (!name) continue;
            // Built from the stripped name, so "mods/a.jar" stands for both "a.jar" and
            // "a.jar.disabled". That matches the form of the recorded paths and keeps the two
            // files from giving two rows.
            std::string key = std::string(folder) + "/" + name->base;
            if (seen.contains(key) || !is_regular_entry(*entry, folder_path)) continue;
            seen.insert(key);
            InstalledContent row;
            row.name = name->base;
            // The name is copied into `row.name` before it is moved from here, and `key` went into
            // `seen` before it is moved into the path; neither pair can swap places.
            row.filename = std::move(name->base);
            row.path = std::move(key);
            row.side = "client";
            row.category = std::string(folder);
            row.enabled = name->enabled;
            row.source = "local";
            rows.push_back(std::move(row));
        }
    }
}

// Stable, by the full lower-case mapping compared byte by byte.
void sort_by_name(std::vector<InstalledContent>& rows) {
    // Lower-cased once per row, not once per comparison. The keys are tied to the original
    // positions, so the rows must stay put until the order of indices is settled. With names "b",
    // "A", "a" the keys are "b", "a", "a" and the order becomes 1, 2, 0: "A", "a", "b", the equal
    // keys keeping their order.
    std::vector<std::string> keys;
    keys.reserve(rows.size());
    for (const auto& row : rows) keys.push_back(platform::unicode_full_lower(row.name));
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    ordering::stable_sort(order, [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<InstalledContent> sorted;
    sorted.reserve(rows.size());
    for (std::size_t i : order) sorted.push_back(std::move(rows[i]));
    rows = std::move(sorted);
}

}  // namespace

SourceIds content_source_ids(std::string_view stored_source,
                             const std::optional<std::string>& modrinth_id,
                             const std::optional<std::string>& modrinth_version,
                             std::optional<std::int64_t> curseforge_id,
                             std::optional<std::int64_t> curseforge_file) {
    using modplatform::Provider;
    // CurseForge is tested first, so an item carrying ids of both platforms counts as CurseForge.
    // A stored CurseForge source without a project id still gives that platform, with a null
    // project id.
    if (curseforge_id || modplatform::provider_named(stored_source) == Provider::Curseforge)
        return {std::string(modplatform::provider_name(Provider::Curseforge)),
                decimal(curseforge_id), decimal(curseforge_file)};
    // Here the id alone decides: a stored source naming Modrinth without a project id falls
    // through to "local".
    if (modrinth_id)
        return {std::string(modplatform::provider_name(Provider::Modrinth)), modrinth_id,
                modrinth_version};
    return {"local", std::nullopt, std::nullopt};
}

SourceIds user_item_source(const UserItem& item) {
    return content_source_ids(item.source, item.modrinth_id, item.modrinth_version,
                              item.curseforge_id, item.curseforge_file);
}

SourceIds managed_mod_source(const packwiz::ManagedMod& mod) {
    return content_source_ids(mod.source, mod.modrinth_id, mod.modrinth_version, mod.curseforge_id,
                              mod.curseforge_file);
}

CoreResult<std::vector<InstalledContent>> list_installed_content(const InstanceContext& context) {
    auto game = game_dir(context.core->data_dir, context.instance_id);
    // No game folder path is an empty listing, not an error; a manifest that fails to load does
    // end the call.
    if (!game) return std::vector<InstalledContent>{};
    auto manifest = load_instance_manifest(context);
    if (!manifest) return std::unexpected(std::move(manifest.error()));

    std::set<std::string> seen;
    std::vector<InstalledContent> rows;
    for (const auto& mod : manifest->mods) {
        // Claims the path and tests it in one step, so a second mod recorded under the same path
        // is dropped.
        if (!seen.insert(mod.path).second) continue;
        rows.push_back(managed_row(mod, *game));
    }
    for (const auto& item : load_user_content(context)) {
        // The path is claimed before the files are checked, so an item whose file is gone still
        // shuts out a later item with the same path.
        if (!seen.insert(item.path).second) continue;
        if (auto row = item_row(item, *game)) rows.push_back(std::move(*row));
    }
    add_loose_files(*game, seen, rows);
    // Rows with equal lower-cased names stay in the order they were added: managed, user, then
    // loose.
    sort_by_name(rows);
    return rows;
}

CoreResult<std::vector<InstalledContent>> list_mods(const CoreContext& core,
                                                    std::string_view instance_id) {
    return list_installed_content(instance_context(core, instance_id));
}

std::string serialize_installed_content(const std::vector<InstalledContent>& rows) {
    return json::to_text(rows, json::Layout::Compact);
}

}  // namespace vexora
