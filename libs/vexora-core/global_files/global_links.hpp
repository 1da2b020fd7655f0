#pragma once
// Linking an instance to a global-files profile: every shared path present in the profile
// folder becomes a symbolic link to it, and the instance's index files links to the shared
// metadata. Whatever stands in the way goes to the instance's backups; nothing is deleted.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "vexora-core/core/core_error.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/global_files/global_files_config.hpp"
#include "vexora-core/global_files/profile_metadata.hpp"
#include "vexora-core/global_files/sync_result.hpp"
#include "vexora-core/instance/instance.hpp"

namespace vexora {

// An empty result when the instance's own switch is off; else its profile (or "default")
// linked. The caller checks the launcher setting and holds the global-files lock.
CoreResult<GlobalFilesSyncResult> sync_instance_global_files(const path& data_dir,
                                                             const Instance& instance);
CoreResult<GlobalFilesSyncResult> link_global_profile(const path& data_dir,
                                                      std::string_view instance_id,
                                                      const GlobalFileProfile& profile);

// <data>/instances/<id>/global-files-backups/<ms>/<rel_path>, the milliseconds raised until
// nothing exists there, so a move never replaces an earlier backup.
CoreResult<path> backup_path_for(const path& data_dir, std::string_view instance_id,
                                 std::string_view rel_path);
// A symbolic link at `link` to `source`; fails with the Modpack link message.
CoreResult<void> create_global_link(const path& source, const path& link);
// `link` is a symbolic link whose target (a relative one joined to its parent) equals
// `expected` component by component.
bool is_link_to(const path& link, const path& expected);
// The stored target of the link, a relative one joined to the link's parent folder; none when
// `link` is not a link or cannot be read.
std::optional<path> resolved_link_target(const path& link);
// The target lies inside <data>/shared/global-files after lexical normalisation.
bool is_inside_global_files(const path& data_dir, const path& target);

// Schematics entries keyed by a path also reachable by their bare file name; true when a
// key was added.
bool add_schematic_name_keys(nlohmann::json& document, MetadataKind kind);

}  // namespace vexora
