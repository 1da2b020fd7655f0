/*
 * Finds, measures and deletes the worlds in an instance's saves folder. list_worlds gets its rows
 * from scan_worlds, which has world_row build each one from the level data, the datapack count,
 * the icon check and directory_size, and then marks the starred ones. Whether something is a world
 * is decided with links followed, while measuring and deleting look at the entry itself.
 * world_icon and delete_world receive a folder name from the caller and pass it through
 * is_safe_file_name before joining it to a path.
 */
#include "vexora-core/world/worlds.hpp"

#include <algorithm>
#include <system_error>

#include "ordering/stable_sort.hpp"
#include "platform/file_info.hpp"
#include "platform/folder_listing.hpp"
#include "platform/path_text.hpp"
#include "utf8/utf8_text.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/world/level_data.hpp"
#include "vexora-core/world/stars.hpp"

namespace vexora {

namespace fs = std::filesystem;

namespace {

// Calls `each(listing, entry)` for the entries of `folder` in listing order; a failed read of
// the next entry ends the listing there, and a folder that cannot be listed has none.
template <class F>
void for_each_entry(const fs::path& folder, F&& each) {
    auto listing = platform::FolderListing::open(folder);
    // The open listing goes to the callback along with the entry, so directory_size can query an
    // entry through it.
    if (!listing) return;
    while (const auto entry = listing->next()) each(*listing, *entry);
}

// A link counts by its target, so a dangling link is absent. Any kind of entry will do.
bool exists_following(const fs::path& p) {
    return platform::path_info(p, platform::Links::follow).has_value();
}

bool is_folder_following(const fs::path& p) {
    const auto info = platform::path_info(p, platform::Links::follow);
    return info && info->kind == platform::FileKind::directory;
}

std::uint64_t count_datapacks(const fs::path& world) {
    std::uint64_t count = 0;
    for_each_entry(world / "datapacks",
                   [&](const platform::FolderListing&, const platform::FolderEntry& entry) {
                       // The kind is not checked, so a pack folder and a pack zip count one each:
                       // "a", "b.zip" and ".hidden" give 2. A missing datapacks folder gives 0.
                       if (entry.name.front() != '.' && utf8::is_well_formed(entry.name)) ++count;
                   });
    return count;
}

std::optional<WorldEntry> world_row(const fs::path& saves, std::string_view text) {
    fs::path folder = saves / platform::path_from_text(text);
    // The three checks come before the level data is read and the tree is measured, so entries
    // that are not worlds cost little.
    if (!is_folder_following(folder)) return std::nullopt;
    if (!exists_following(folder / "level.dat")) return std::nullopt;
    if (!utf8::is_well_formed(text)) return std::nullopt;

    WorldSummary summary = summarize_world(text, read_level_data(folder));
    WorldEntry row;
    row.folder = std::string(text);
    row.name = std::move(summary.display_name);
    row.last_played = summary.last_played;
    row.game_mode = summary.game_mode;
    row.hardcore = summary.hardcore;
    row.difficulty = summary.difficulty;
    row.version_name = std::move(summary.version_name);
    row.seed = summary.seed;
    if (row.seed) row.seed_text = std::to_string(*row.seed);
    row.datapack_count = count_datapacks(folder);
    row.icon = exists_following(folder / "icon.png");
    // Walks the whole world, so the time to build a row grows with the number of entries in it.
    row.size_bytes = directory_size(folder);
    return row;
}

}  // namespace

bool is_safe_file_name(std::string_view name) {
    if (name.empty() || name == ".") return false;
    // The length 3 is given explicitly because the set contains a NUL, which would otherwise end
    // the string and drop out of the search.
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
    // Looks for ".." anywhere, so "a..b" is refused along with "..", while "a.b" passes.
    return name.find("..") == std::string_view::npos;
}

std::uint64_t directory_size(const fs::path& folder) {
    std::uint64_t total = 0;
    std::vector<fs::path> stack{folder};
    while (!stack.empty()) {
        // Moved out of the stack before the listing starts: the callback pushes onto the same
        // vector, which may reallocate and would leave a reference to its last element dangling.
        fs::path current = std::move(stack.back());
        stack.pop_back();
        for_each_entry(current, [&](const platform::FolderListing& listing,
                                    const platform::FolderEntry& entry) {
            const auto info = listing.info(entry, platform::Links::no_follow);
            // An entry whose details cannot be read adds nothing, so the total can be lower than
            // the real size but the walk goes on.
            if (!info || info->kind == platform::FileKind::symlink) return;
            if (info->kind == platform::FileKind::directory) {
                stack.push_back(current / platform::path_from_text(entry.name));
                return;
            }
            total += info->size;
        });
    }
    return total;
}

std::vector<WorldEntry> scan_worlds(const fs::path& saves) {
    std::vector<WorldEntry> rows;
    for_each_entry(saves, [&](const platform::FolderListing&, const platform::FolderEntry& entry) {
        if (auto row = world_row(saves, entry.name)) rows.push_back(std::move(*row));
    });
    // The comparison must be strict for a valid sort order. Worlds with equal times, such as
    // several at 0, keep their listing order.
    ordering::stable_sort(rows, [](const WorldEntry& a, const WorldEntry& b) {
        return a.last_played > b.last_played;
    });
    return rows;
}

std::vector<WorldEntry> list_worlds(const fs::path& data_dir, std::string_view instance_id) {
    auto saves = saves_dir(data_dir, instance_id);
    if (!saves) return {};
    Stars stars = load_stars(data_dir, instance_id);
    std::vector<WorldEntry> rows = scan_worlds(*saves);
    for (WorldEntry& row : rows) {
        // Stars are matched by folder name, not display name, so a star whose folder is gone
        // simply matches no row.
        row.starred =
            std::find(stars.worlds.begin(), stars.worlds.end(), row.folder) != stars.worlds.end();
    }
    return rows;
}

std::optional<std::string> world_icon(const fs::path& data_dir, std::string_view instance_id,
                                      std::string_view folder) {
    auto saves = saves_dir(data_dir, instance_id);
    // Only the name is checked here; the folder need not hold a level.dat for its icon to be
    // found.
    if (!saves || !is_safe_file_name(folder)) return std::nullopt;
    fs::path icon = *saves / platform::path_from_text(folder) / "icon.png";
    if (!exists_following(icon)) return std::nullopt;
    return display_path(icon);
}

CoreResult<void> delete_world(const fs::path& data_dir, std::string_view instance_id,
                              std::string_view folder, RemoveTree remove) {
    auto saves = saves_dir(data_dir, instance_id);
    if (!saves) return std::unexpected(saves.error());
    if (!is_safe_file_name(folder))
        return std::unexpected(CoreError::modpack("invalid world folder"));
    fs::path world = *saves / platform::path_from_text(folder);
    // The entry itself is examined without following links, because a link and a real folder need
    // different removal: `remove` on a link's path could reach the shared world behind it.
    const auto own = platform::path_info(world, platform::Links::no_follow);
    if (!own) return {};
    std::error_code ec;
    if (own->kind == platform::FileKind::symlink) {
        // A shared world reached through a link: only this instance's link goes.
        if (!is_folder_following(world)) return {};
        // fs::remove deletes the link itself and does not follow it. A link that is dangling or
        // leads to something other than a folder was left in place above and counts as success.
        fs::remove(world, ec);
    } else if (own->kind == platform::FileKind::directory) {
        remove(world, ec);
    }
    // `ec` is set by whichever removal ran and stays clear when neither did, so a plain file ends
    // in success untouched.
    if (ec) return std::unexpected(CoreError::io(world, ec));
    return {};
}

}  // namespace vexora
