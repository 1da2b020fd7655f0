#include "vexora-core/world/worlds.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <system_error>

#include "json/text_reader.hpp"
#include "ordering/stable_sort.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/world/level_data.hpp"
#include "vexora-core/world/stars.hpp"

namespace vexora {

namespace fs = std::filesystem;

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

bool is_dot_or_dotdot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Calls `each(dir_fd, name)` for the entries of `folder` in listing order; a failed read of
// the next entry ends the listing there, and a folder that cannot be listed has none.
template <class F>
void for_each_entry(const fs::path& folder, F&& each) {
    DirHandle dir(opendir(folder.c_str()));
    if (!dir) return;
    int fd = dirfd(dir.get());
    while (true) {
        dirent* entry = readdir(dir.get());
        if (entry == nullptr) break;
        if (is_dot_or_dotdot(entry->d_name)) continue;
        each(fd, entry->d_name);
    }
}

bool stat_follow(const fs::path& p, struct stat& st) { return ::stat(p.c_str(), &st) == 0; }

std::uint64_t count_datapacks(const fs::path& world) {
    std::uint64_t count = 0;
    for_each_entry(world / "datapacks", [&](int, const char* name) {
        std::string_view text(name);
        if (text.front() != '.' && json::valid_utf8(text)) ++count;
    });
    return count;
}

std::optional<WorldEntry> world_row(const fs::path& saves, const char* name) {
    fs::path folder = saves / name;
    struct stat st {};
    if (!stat_follow(folder, st) || !S_ISDIR(st.st_mode)) return std::nullopt;
    if (!stat_follow(folder / "level.dat", st)) return std::nullopt;
    std::string_view text(name);
    if (!json::valid_utf8(text)) return std::nullopt;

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
    row.icon = stat_follow(folder / "icon.png", st);
    row.size_bytes = directory_size(folder);
    return row;
}

}  // namespace

bool is_safe_file_name(std::string_view name) {
    if (name.empty() || name == ".") return false;
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
    return name.find("..") == std::string_view::npos;
}

std::uint64_t directory_size(const fs::path& folder) {
    std::uint64_t total = 0;
    std::vector<fs::path> stack{folder};
    while (!stack.empty()) {
        fs::path current = std::move(stack.back());
        stack.pop_back();
        for_each_entry(current, [&](int fd, const char* name) {
            struct stat st {};
            if (fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return;
            if (S_ISLNK(st.st_mode)) return;
            if (S_ISDIR(st.st_mode)) {
                stack.push_back(current / name);
                return;
            }
            total += static_cast<std::uint64_t>(st.st_size);
        });
    }
    return total;
}

std::vector<WorldEntry> scan_worlds(const fs::path& saves) {
    std::vector<WorldEntry> rows;
    for_each_entry(saves, [&](int, const char* name) {
        if (auto row = world_row(saves, name)) rows.push_back(std::move(*row));
    });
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
        row.starred =
            std::find(stars.worlds.begin(), stars.worlds.end(), row.folder) != stars.worlds.end();
    }
    return rows;
}

std::optional<std::string> world_icon(const fs::path& data_dir, std::string_view instance_id,
                                      std::string_view folder) {
    auto saves = saves_dir(data_dir, instance_id);
    if (!saves || !is_safe_file_name(folder)) return std::nullopt;
    fs::path icon = *saves / folder / "icon.png";
    struct stat st {};
    if (!stat_follow(icon, st)) return std::nullopt;
    return display_path(icon);
}

CoreResult<void> delete_world(const fs::path& data_dir, std::string_view instance_id,
                              std::string_view folder, RemoveTree remove) {
    auto saves = saves_dir(data_dir, instance_id);
    if (!saves) return std::unexpected(saves.error());
    if (!is_safe_file_name(folder))
        return std::unexpected(CoreError::modpack("invalid world folder"));
    fs::path world = *saves / folder;
    struct stat own {};
    if (::lstat(world.c_str(), &own) != 0) return {};
    std::error_code ec;
    if (S_ISLNK(own.st_mode)) {
        // A shared world reached through a link: only this instance's link goes.
        struct stat target {};
        if (!stat_follow(world, target) || !S_ISDIR(target.st_mode)) return {};
        fs::remove(world, ec);
    } else if (S_ISDIR(own.st_mode)) {
        remove(world, ec);
    }
    if (ec) return std::unexpected(CoreError::io(world, ec));
    return {};
}

}  // namespace vexora
