/*
 * Answers two questions for choosing shared files: can links be made in this data folder, and what
 * does an instance's game folder hold. The link question is settled by trying: paths are worked
 * out, links are made through the same create_global_link that the sync uses, and everything is
 * removed before the answer is returned. The tree is built afresh on each call and filtered at its
 * top level.
 */
#include "vexora-core/global_files/global_files_queries.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <system_error>

#include "platform/atomic_file.hpp"
#include "platform/file_names.hpp"
#include "platform/path_text.hpp"
#include "platform/process_id.hpp"
#include "vexora-core/core/clock.hpp"
#include "vexora-core/global_files/global_files_config.hpp"
#include "vexora-core/global_files/global_links.hpp"
#include "vexora-core/instance/store.hpp"

namespace vexora {

namespace {

namespace fs = std::filesystem;

// Folders of the game's own or of downloads: never chosen as shared paths.
constexpr std::array kNotShared{
    std::string_view("crash-reports"), std::string_view("saves"),     std::string_view("logs"),
    std::string_view("libraries"),     std::string_view("downloads"), std::string_view("assets"),
    std::string_view("runtime"),       std::string_view("natives"),   std::string_view("versions"),
    std::string_view("webcache"),
};

struct ProbePaths {
    fs::path folder;
    fs::path target_file;
    fs::path target_directory;
    fs::path file_link;
    fs::path directory_link;
};

// Only works out names and touches nothing on disk. The process id and the time in milliseconds
// keep probes of different processes apart.
ProbePaths probe_paths(const path& data_dir) {
    ProbePaths p;
    p.folder = global_files_dir(data_dir) /
               platform::path_from_text(fmt::format(".symlink-probe-{}-{}",
                                                    platform::current_process_id(), unix_millis()));
    p.target_file = p.folder / "target-file";
    p.target_directory = p.folder / "target-directory";
    p.file_link = p.folder / "file-link";
    p.directory_link = p.folder / "directory-link";
    return p;
}

CoreResult<void> make_links(const ProbePaths& p) {
    std::error_code ec;
    // Also creates the probe folder itself, as the parent of this one.
    fs::create_directories(p.target_directory, ec);
    if (ec) return std::unexpected(CoreError::io(p.target_directory, ec));
    platform::AtomicOptions quick;
    // The file is deleted moments later, so durability is not needed.
    quick.durable = false;
    if (auto written = platform::atomic_replace(p.target_file, "vexora symlink probe", quick);
        !written)
        return std::unexpected(CoreError::io(p.target_file, written.error()));
    if (auto linked = create_global_link(p.target_file, p.file_link); !linked) return linked;
    return create_global_link(p.target_directory, p.directory_link);
}

// The links go first, as links, so that removing the folder cannot reach through them.
void remove_probe(const ProbePaths& p) {
    for (const fs::path& link : {p.file_link, p.directory_link}) {
        std::error_code ec;
        // symlink_status looks at the link itself, so a link whose target is gone is still
        // removed. One that was never made, because an earlier step failed, is skipped.
        if (!fs::exists(fs::symlink_status(link, ec))) continue;
        // A link that cannot be removed as a file is tried as a folder; a failure of both is
        // ignored.
        if (!platform::remove_file(link)) (void)platform::remove_folder(link);
    }
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(p.folder, ec))) fs::remove_all(p.folder, ec);
}

}  // namespace

SymlinkSupport probe_symlink_support(const path& data_dir) {
    const ProbePaths p = probe_paths(data_dir);
    auto made = make_links(p);
    // Runs after a failed attempt too, since make_links can stop halfway with the folder already
    // made. The outcome is held in `made`, so the clean-up does not change the answer.
    remove_probe(p);
    SymlinkSupport answer;
    answer.supported = made.has_value();
    if (!made) answer.error = made.error().message();
    return answer;
}

CoreResult<std::vector<FileTreeNode>> global_files_tree(const path& data_dir,
                                                        const std::string& instance_id) {
    // Checks the setting alone rather than through global_files_enabled_gate, so that asking for
    // the tree does not write the configuration file.
    if (auto enabled = require_global_files_enabled(data_dir); !enabled)
        return std::unexpected(enabled.error());
    // Loaded only to report a bad instance before its folder is read; the value is not used.
    if (auto instance = load_instance(data_dir, instance_id); !instance)
        return std::unexpected(instance.error());
    auto game = game_dir(data_dir, instance_id);
    if (!game) return std::unexpected(game.error());
    auto tree = build_export_tree(*game, {});
    // Looks at top-level nodes only, by exact name: "saves" is dropped, while a "saves" inside
    // "config" stays.
    std::erase_if(tree, [](const FileTreeNode& node) {
        return std::ranges::find(kNotShared, node.name) != kNotShared.end();
    });
    return tree;
}

}  // namespace vexora
