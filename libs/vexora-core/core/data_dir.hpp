#pragma once
// The one place that composes the names of the data folder: its records and folders, those of
// `shared`, and each instance's folder, game folder and record files. Only endpoints.json is
// named by the platform layer, which reads it below this library; what an instance's folders hold
// besides (the game's own layout, its logs, the share working copy, the branding) is named by the
// feature that owns it. The functions only compose paths; none touches the disk but
// ensure_data_dirs. An id that is not a plain name (empty, "." or "..", or holding '/', '\', ':'
// or NUL) names no folder here and is refused.

#include <filesystem>
#include <optional>
#include <string_view>

#include "vexora-core/core/core_error.hpp"

namespace vexora {

using std::filesystem::path;

// The roaming application-data folder joined with "VexoraLauncher", or NoDataDir.
CoreResult<path> resolve_data_dir();

// Creates the data folder, then shared and instances; folders that exist are fine.
CoreResult<void> ensure_data_dirs(const path& data_dir);

// The launcher's records at the top of the data folder.
path settings_path(const path& data_dir);
path accounts_path(const path& data_dir);
// The Microsoft account database, which holds the sign-in tokens.
path msa_accounts_path(const path& data_dir);
path global_files_config_path(const path& data_dir);

// The folder of every instance's folder.
path instances_dir(const path& data_dir);
// What the instances share: the installers' game versions, assets, libraries and tools.
path shared_dir(const path& data_dir);
path versions_dir(const path& data_dir);
path assets_dir(const path& data_dir);
path libraries_dir(const path& data_dir);
path shared_bin_dir(const path& data_dir);

// Instance paths; a refused id fails with InstanceNotFound for that id.
CoreResult<path> instance_dir(const path& data_dir, std::string_view id);
CoreResult<path> instance_json_path(const path& data_dir, std::string_view id);
CoreResult<path> game_dir(const path& data_dir, std::string_view id);
CoreResult<path> saves_dir(const path& data_dir, std::string_view id);
CoreResult<path> servers_dat_path(const path& data_dir, std::string_view id);
CoreResult<path> user_content_path(const path& data_dir, std::string_view id);
CoreResult<path> packwiz_state_path(const path& data_dir, std::string_view id);
CoreResult<path> datapacks_index_path(const path& data_dir, std::string_view id);
CoreResult<path> instance_stars_path(const path& data_dir, std::string_view id);
CoreResult<path> schematics_index_path(const path& data_dir, std::string_view id);
CoreResult<path> export_configs_path(const path& data_dir, std::string_view id);
CoreResult<path> unsup_signing_path(const path& data_dir, std::string_view id);

path skins_dir(const path& data_dir);
path skins_store_path(const path& data_dir);
path global_files_dir(const path& data_dir);
// A refused profile id is treated as an absent profile.
std::optional<path> global_files_profile_dir(const path& data_dir, std::string_view profile);
path modpack_cache_dir(const path& data_dir);
// <source>-<version with every character but ASCII letters, digits and '-' as one '_'>.zip
path modpack_cache_file(const path& data_dir, std::string_view source, std::string_view version);
path modrinth_cache_dir(const path& data_dir);
path curseforge_cache_dir(const path& data_dir);
path image_cache_dir(const path& data_dir);
path jvm_dir(const path& data_dir);
path screenshot_thumbnails_dir(const path& data_dir);
// Where imported pack files are unpacked, one folder per import.
path imported_dir(const path& data_dir);
// The command-line shim kept in the data folder.
path cli_shim_path(const path& data_dir);

}  // namespace vexora
