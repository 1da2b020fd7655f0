#include "vexora-core/global_files/global_detach.hpp"

#include <fmt/format.h>

#include <string>
#include <system_error>
#include <utility>

#include "platform/file_names.hpp"
#include "platform/path_text.hpp"
#include "vexora-core/core/clock.hpp"
#include "vexora-core/global_files/file_ops.hpp"
#include "vexora-core/global_files/global_files_config.hpp"
#include "vexora-core/global_files/global_links.hpp"

namespace vexora {

namespace {

namespace fs = std::filesystem;

using global_files_detail::exists_following;
using global_files_detail::exists_no_follow;

// The first name `make(ms)` gives that nothing occupies, from the current milliseconds up: a
// leftover of an earlier failed detach is neither merged into nor replaced.
template <class Make>
fs::path free_name(Make make) {
    for (std::uint64_t ms = unix_millis();; ++ms) {
        fs::path candidate = make(ms);
        if (!exists_no_follow(candidate)) return candidate;
    }
}

// The stored target of a link, read strictly (a failure is the caller's Io error), a relative
// one joined to the link's parent folder.
CoreResult<fs::path> link_target(const fs::path& link) {
    std::error_code ec;
    fs::path target = fs::read_symlink(link, ec);
    if (ec) return std::unexpected(CoreError::io(link, ec));
    if (target.is_relative()) target = link.parent_path() / target;
    // Normalised, so that what is judged inside the global-files folder is also what is read.
    fs::path absolute = fs::absolute(target, ec);
    if (ec) return std::unexpected(CoreError::io(link, ec));
    return absolute.lexically_normal();
}

bool is_symlink_no_follow(const fs::path& p) {
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(p, ec)) && !ec;
}

// unlink(2) of the link itself: whatever it points to is never touched, and a folder that took
// its place in the meantime is not removed either.
CoreResult<void> remove_link(const fs::path& link) {
    if (auto removed = platform::remove_file(link); !removed)
        return std::unexpected(CoreError::io(link, removed.error()));
    return {};
}

CoreResult<void> put_in_place(const fs::path& temporary, const fs::path& link) {
    if (!exists_no_follow(temporary)) return {};
    std::error_code ec;
    fs::rename(temporary, link, ec);
    if (ec) return std::unexpected(CoreError::io(link, ec));
    return {};
}

// Walks from the target up and answers the ancestor (or the target) that sits directly in the
// global-files folder: the profile folder a link points into.
std::optional<fs::path> profile_folder_of(const fs::path& data_dir, const fs::path& link) {
    auto target = resolved_link_target(link);
    if (!target) return std::nullopt;
    std::error_code ec;
    const fs::path folder = fs::absolute(global_files_dir(data_dir), ec).lexically_normal();
    if (ec) return std::nullopt;
    fs::path current = fs::absolute(*target, ec).lexically_normal();
    if (ec) return std::nullopt;
    while (current.has_relative_path()) {
        fs::path parent = current.parent_path();
        if (parent.lexically_relative(folder) == ".") return current;
        if (parent == current) break;
        current = std::move(parent);
    }
    return std::nullopt;
}

}  // namespace

CoreResult<GlobalFilesSyncResult> detach_global_files(const path& data_dir,
                                                      std::string_view instance_id,
                                                      const std::vector<std::string>& paths) {
    auto normalized = normalize_global_paths(paths);
    if (!normalized) return std::unexpected(std::move(normalized.error()));
    auto game = game_dir(data_dir, instance_id);
    if (!game) return std::unexpected(std::move(game.error()));

    GlobalFilesSyncResult result;
    for (const std::string& rel : *normalized) {
        const fs::path link = *game / platform::path_from_text(rel);
        if (!is_symlink_no_follow(link)) continue;
        auto target = link_target(link);
        if (!target) return std::unexpected(std::move(target.error()));
        if (!is_inside_global_files(data_dir, *target)) continue;  // the user's own link

        const std::string name = platform::path_text(link.filename());
        const fs::path temporary = free_name([&](std::uint64_t ms) {
            return link.parent_path() /
                   platform::path_from_text(fmt::format(".vexora-detach-{}-{}", name, ms));
        });
        if (exists_following(*target)) {
            if (auto copied = copy_tree(*target, temporary); !copied)
                return std::unexpected(std::move(copied.error()));
        }
        if (auto removed = remove_link(link); !removed)
            return std::unexpected(std::move(removed.error()));
        if (auto placed = put_in_place(temporary, link); !placed)
            return std::unexpected(std::move(placed.error()));
        ++result.detached;
    }

    // The kinds are judged where the shared copies are: the profile folder while a path is
    // still linked, else the game folder holding the copies just made.
    fs::path base = *game;
    for (const std::string& rel : paths) {
        // relative_path(): a raw "/x" must not lead the search out of the game folder.
        if (auto profile_dir = profile_folder_of(
                data_dir, *game / platform::path_from_text(rel).relative_path())) {
            base = std::move(*profile_dir);
            break;
        }
    }
    for (MetadataKind kind : metadata_kinds_for_paths(paths, base)) {
        if (auto done = detach_metadata_file(data_dir, instance_id, kind, result); !done)
            return std::unexpected(std::move(done.error()));
    }
    return result;
}

CoreResult<void> detach_metadata_file(const path& data_dir, std::string_view instance_id,
                                      MetadataKind kind, GlobalFilesSyncResult& result) {
    auto file = instance_metadata_path(data_dir, instance_id, kind);
    if (!file) return std::unexpected(std::move(file.error()));
    if (!is_symlink_no_follow(*file)) return {};
    auto target = link_target(*file);
    if (!target) return std::unexpected(std::move(target.error()));
    if (!is_inside_global_files(data_dir, *target)) return {};

    const fs::path temporary = free_name([&](std::uint64_t ms) {
        fs::path candidate = *file;
        return candidate.replace_extension(platform::path_from_text(fmt::format("detach-{}", ms)));
    });
    std::error_code ec;
    // Only a regular file has content to keep; anything else leaves the place empty.
    if (fs::is_regular_file(fs::status(*target, ec)) && !ec) {
        fs::copy_file(*target, temporary, fs::copy_options::none, ec);
        if (ec) return std::unexpected(CoreError::io(temporary, ec));
    }
    if (auto removed = remove_link(*file); !removed) return removed;
    if (auto placed = put_in_place(temporary, *file); !placed) return placed;
    ++result.detached;
    return {};
}

CoreResult<void> copy_tree(const path& source, const path& destination) {
    return global_files_detail::copy_tree_following_links(
        source, destination, global_files_detail::ExistingFiles::Replace);
}

CoreResult<std::optional<std::string>> archive_global_profile(const path& data_dir,
                                                              std::string_view profile_id) {
    auto folder = global_files_profile_dir(data_dir, profile_id);
    if (!folder || !exists_following(*folder)) return std::optional<std::string>{};
    const fs::path archive = global_files_dir(data_dir).parent_path() / "global-files-archive";
    std::error_code ec;
    fs::create_directories(archive, ec);
    if (ec) return std::unexpected(CoreError::io(archive, ec));
    // rename(2) would replace an empty folder of the same name.
    const fs::path destination = free_name([&](std::uint64_t ms) {
        return archive / platform::path_from_text(fmt::format("{}-{}", profile_id, ms));
    });
    fs::rename(*folder, destination, ec);
    if (ec) return std::unexpected(CoreError::io(*folder, ec));
    return std::optional<std::string>{platform::path_text(destination)};
}

}  // namespace vexora
