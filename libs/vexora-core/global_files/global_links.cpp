/*
 * Replaces an instance's files with symbolic links into the shared folder of its profile. A sync
 * picks the profile, links its paths, then links the metadata files that belong to those paths.
 * Whatever stands in the way is renamed into the instance's backups before a link is made, and the
 * result object gathers the backups and the link count along the way. Links that are already right
 * are left alone, so a repeated sync continues where a failed one stopped. No lock is taken here;
 * callers hold it.
 */
#include "vexora-core/global_files/global_links.hpp"

#include <fmt/format.h>

#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/path_text.hpp"
#include "utf8/utf8_text.hpp"
#include "vexora-core/core/clock.hpp"
#include "vexora-core/global_files/file_ops.hpp"

namespace vexora {

namespace {

namespace fs = std::filesystem;

// The names between "/", empty ones dropped: "a//b/" and "a/b" are the same path here.
std::vector<std::string> components(const fs::path& p) {
    std::vector<std::string> out;
    const std::string text = platform::path_text(p);
    std::size_t start = 0;
    // "<=" lets the loop run once at the end of the text, where the empty rest is dropped. For
    // "a//b/" it takes "a", an empty name, "b" and an empty name, then stops with start at 6.
    while (start <= text.size()) {
        std::size_t end = text.find('/', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) out.emplace_back(text, start, end - start);
        start = end + 1;
    }
    return out;
}

// Compares text only, without resolving ".", ".." or links. The absolute check is needed because
// components() drops the leading "/", which would make "/a/b" equal to "a/b".
bool same_path(const fs::path& a, const fs::path& b) {
    return a.is_absolute() == b.is_absolute() && components(a) == components(b);
}

using global_files_detail::create_parents;
using global_files_detail::exists_following;
using global_files_detail::exists_no_follow;

// Moves what stands at `item` (a link as a link) into the backups. rename(2) would replace an
// existing backup, which backup_path_for rules out; across file systems it fails rather than
// copying, so nothing is removed that was not moved.
CoreResult<void> move_aside(const fs::path& data_dir, std::string_view instance_id,
                            const fs::path& item, std::string_view rel_path,
                            GlobalFilesSyncResult& result) {
    auto backup = backup_path_for(data_dir, instance_id, rel_path);
    if (!backup) return std::unexpected(std::move(backup.error()));
    // rename does not create folders, and the backup's time-stamped folder is usually new.
    if (auto made = create_parents(*backup); !made) return made;
    std::error_code ec;
    fs::rename(item, *backup, ec);
    if (ec) return std::unexpected(CoreError::io(item, ec));
    // Recorded only after the rename, so the result lists no backup that was not made.
    result.backups.push_back(platform::path_text(*backup));
    return {};
}

CoreResult<void> link_paths(const fs::path& data_dir, std::string_view instance_id,
                            const fs::path& profile_dir, const fs::path& game,
                            const GlobalFileProfile& profile, GlobalFilesSyncResult& result) {
    for (const std::string& rel : profile.paths) {
        const fs::path source = profile_dir / platform::path_from_text(rel);
        if (!exists_following(source))
            continue;  // the profile lacks it; the instance keeps its own
        const fs::path target = game / platform::path_from_text(rel);
        // Already linked: not counted and not backed up, which keeps a second sync from moving its
        // own links aside.
        if (is_link_to(target, source)) continue;
        // Looked at without following, so a broken link or one to another place is moved aside
        // too; creating a link over a taken name would fail.
        if (exists_no_follow(target)) {
            if (auto moved = move_aside(data_dir, instance_id, target, rel, result); !moved)
                return moved;
        }
        if (auto made = create_parents(target); !made) return made;
        if (auto linked = create_global_link(source, target); !linked) return linked;
        ++result.linked;
    }
    return {};
}

// The order matters: the shared file must exist and hold its name keys, then the instance's own
// data is merged into it, and only then is the instance's file moved aside and replaced by the
// link. Moving it first would leave nothing to merge.
CoreResult<void> link_metadata(const fs::path& data_dir, std::string_view instance_id,
                               const fs::path& profile_dir, const GlobalFileProfile& profile,
                               GlobalFilesSyncResult& result) {
    for (MetadataKind kind : metadata_kinds_for_paths(profile.paths, profile_dir)) {
        const fs::path meta = profile_metadata_path(profile_dir, kind);
        if (!exists_following(meta)) {
            if (auto written = write_metadata_file(meta, default_metadata(kind)); !written)
                return written;
        }
        // Written back only when a key was added. A shared file that cannot be read skips this
        // step without ending the sync.
        if (auto shared = read_json_file(meta); shared && add_schematic_name_keys(*shared, kind)) {
            if (auto written = write_metadata_file(meta, *shared); !written) return written;
        }

        auto inst = instance_metadata_path(data_dir, instance_id, kind);
        if (!inst) return std::unexpected(std::move(inst.error()));
        if (is_link_to(*inst, meta)) continue;
        if (exists_following(*inst)) {
            // A file that cannot be read as JSON is not merged, but it still goes to the backups
            // below, so its content is kept.
            if (auto own = read_json_file(*inst)) {
                // Adds the short keys in memory only, so that the merge sees the same kinds of key
                // on both sides.
                add_schematic_name_keys(*own, kind);
                if (auto merged = merge_metadata_file(meta, *own, kind); !merged) return merged;
            }
        }
        // Differs from the check above for a broken link: it has no content to merge, yet its name
        // is taken and must be freed.
        if (exists_no_follow(*inst)) {
            const std::string rel = fmt::format(".launcher-metadata/{}", metadata_file_name(kind));
            if (auto moved = move_aside(data_dir, instance_id, *inst, rel, result); !moved)
                return moved;
        }
        if (auto made = create_parents(*inst); !made) return made;
        if (auto linked = create_global_link(meta, *inst); !linked) return linked;
        ++result.linked;
    }
    return {};
}

// The last name of a "/"-separated key, "." and empty names passed over; none for a key
// that ends in ".." or has no name at all.
std::optional<std::string> last_component(const std::string& key) {
    std::optional<std::string> last;
    for (std::string& name : components(platform::path_from_text(key))) {
        if (name != ".") last = std::move(name);
    }
    if (!last || *last == "..") return std::nullopt;
    return last;
}

}  // namespace

CoreResult<GlobalFilesSyncResult> sync_instance_global_files(const path& data_dir,
                                                             const Instance& instance) {
    if (!instance.global_files_enabled) return GlobalFilesSyncResult{};
    auto config = load_global_files_config(data_dir);
    if (!config) return std::unexpected(std::move(config.error()));
    std::optional<std::size_t> chosen;
    if (instance.global_files_profile)
        chosen = find_profile(*config, *instance.global_files_profile);
    // Covers both an instance with no profile chosen and one whose profile no longer exists. The
    // loader adds "default" when it is absent, so this search finds it.
    if (!chosen) chosen = find_profile(*config, "default");
    if (!chosen)
        return std::unexpected(CoreError::modpack("default global-files profile is missing"));
    return link_global_profile(data_dir, instance.id, config->profiles[*chosen]);
}

// Returns either the full result or the error alone. Links and backups made before a failure stay
// on disk, and the next run skips the finished links.
CoreResult<GlobalFilesSyncResult> link_global_profile(const path& data_dir,
                                                      std::string_view instance_id,
                                                      const GlobalFileProfile& profile) {
    GlobalFilesSyncResult result;
    auto game = game_dir(data_dir, instance_id);
    if (!game) return std::unexpected(std::move(game.error()));
    // A refused id names no folder, so there is nothing to link to.
    auto profile_folder = global_files_profile_dir(data_dir, profile.id);
    if (!profile_folder) return result;
    // Links store absolute targets, so they stay right whatever the working folder.
    std::error_code ec;
    // is_link_to compares text, so this absolute form is also what lets a later sync recognise the
    // links made now.
    fs::path profile_dir = fs::absolute(*profile_folder, ec);
    if (ec) return std::unexpected(CoreError::io(*profile_folder, ec));

    if (auto done = link_paths(data_dir, instance_id, profile_dir, *game, profile, result); !done)
        return std::unexpected(std::move(done.error()));
    if (auto done = link_metadata(data_dir, instance_id, profile_dir, profile, result); !done)
        return std::unexpected(std::move(done.error()));
    return result;
}

// Gives <instance>/global-files-backups/<milliseconds>/<rel_path> and creates nothing. If
// "1000/config" is taken, "1001/config" is tried, and so on. Different paths moved in the same
// millisecond can share one folder.
CoreResult<path> backup_path_for(const path& data_dir, std::string_view instance_id,
                                 std::string_view rel_path) {
    auto inst = instance_dir(data_dir, instance_id);
    if (!inst) return std::unexpected(std::move(inst.error()));
    const fs::path backups = *inst / "global-files-backups";
    const fs::path rel = platform::path_from_text(rel_path);
    // A rename onto a taken path would replace an earlier backup.
    for (std::uint64_t ms = unix_millis();; ++ms) {
        fs::path candidate = backups / platform::path_from_text(std::to_string(ms)) / rel;
        if (!exists_no_follow(candidate)) return candidate;
    }
}

CoreResult<void> create_global_link(const path& source, const path& link) {
    std::error_code ec;
    // Windows has separate file and folder links, so the kind of the source decides. The call that
    // makes the link sets `ec` anew, so an error from the status query is not reported; a missing
    // source gets a file link.
    if (fs::is_directory(fs::status(source, ec)))
        fs::create_directory_symlink(source, link, ec);
    else
        fs::create_symlink(source, link, ec);
    if (ec) {
        return std::unexpected(CoreError::modpack(fmt::format(
            "could not create the global-file link at {}: {}. The data folder must be on a "
            "file system that supports symbolic links",
            display_path(link), ec.message())));
    }
    return {};
}

// Follows one step only and does not ask whether the target exists. Nothing is returned for a
// missing path or for one that is not a link.
std::optional<path> resolved_link_target(const path& link) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(link, ec)) || ec) return std::nullopt;
    fs::path target = fs::read_symlink(link, ec);
    if (ec) return std::nullopt;
    // A relative target counts from the link's own folder, not the working folder: "../s/a" read
    // at "/g/a" gives "/g/../s/a", with the ".." left in.
    if (target.is_relative()) target = link.parent_path() / target;
    return target;
}

bool is_link_to(const path& link, const path& expected) {
    auto target = resolved_link_target(link);
    return target && same_path(*target, expected);
}

// Decides on the text of the paths: ".." is folded without reading the disk, and links inside
// `target` are not followed. When either path cannot be made absolute the answer is false.
bool is_inside_global_files(const path& data_dir, const path& target) {
    std::error_code ec;
    const fs::path folder = fs::absolute(global_files_dir(data_dir), ec).lexically_normal();
    if (ec) return false;
    const fs::path resolved = fs::absolute(target, ec).lexically_normal();
    if (ec) return false;
    const auto base = components(folder);
    const auto parts = components(resolved);
    // Strictly below: a link to the folder itself would copy every profile.
    if (parts.size() <= base.size()) return false;
    // Compared name by name, so a neighbour such as "global-files-old" does not pass as a plain
    // text prefix would.
    for (std::size_t i = 0; i < base.size(); ++i) {
        if (parts[i] != base[i]) return false;
    }
    return true;
}

// Gives each schematic entry a second key, its bare file name: "a/house" with value X adds "house"
// with X and keeps "a/house". Returns true only when the document changed, which tells
// link_metadata to write it back.
bool add_schematic_name_keys(nlohmann::json& document, MetadataKind kind) {
    if (kind != MetadataKind::Schematics || !document.is_object()) return false;
    auto entries = document.find("entries");
    if (entries == document.end() || !entries->is_object()) return false;

    // Collected first, so the loop does not add to the object it is walking.
    std::vector<std::pair<std::string, nlohmann::json>> found;
    for (const auto& [key, value] : entries->items()) {
        auto last = last_component(key);
        // Skips keys that are already bare names, and names that are not UTF-8, on which
        // nlohmann::json's dump throws by default.
        if (!last || *last == key || !utf8::is_well_formed(*last)) continue;
        found.emplace_back(std::move(*last), value);
    }
    bool added = false;
    for (auto& [name, value] : found) {
        if (entries->contains(name)) continue;  // the first path with this name wins
        (*entries)[name] = std::move(value);
        added = true;
    }
    return added;
}

}  // namespace vexora
