/*
 * Maps the launcher's folder tree: nearly every function derives one path from the data folder.
 * Fixed locations are plain joins and return a path directly. Locations of an instance return a
 * CoreResult, because the id has to pass the checked join in instance_dir; the helpers hand its
 * error on unchanged, so the id is checked in one place. A returned path does not mean that the
 * file exists. ensure_data_dirs creates the base folders and is meant to come before work that
 * relies on them.
 */
#include "vexora-core/core/data_dir.hpp"

#include <system_error>

#include "platform/known_folders.hpp"
#include "platform/path_join.hpp"
#include "platform/path_text.hpp"

namespace vexora {

namespace {

// Only `id` is checked on the way; `name` is joined as given, so it should stay a fixed name from
// this file.
CoreResult<path> instance_file(const path& data_dir, std::string_view id, const char* name) {
    auto dir = instance_dir(data_dir, id);
    if (!dir) return dir;
    return *dir / platform::path_from_text(name);
}

// Builds on game_dir, which itself goes through instance_file: for the id "x" and the name "saves"
// the result is instances/x/minecraft/saves under the data folder.
CoreResult<path> game_file(const path& data_dir, std::string_view id, const char* name) {
    auto dir = game_dir(data_dir, id);
    if (!dir) return dir;
    return *dir / platform::path_from_text(name);
}

// The number of bytes of the UTF-8 sequence that starts with c (1 for anything malformed).
std::size_t sequence_length(unsigned char c) {
    if (c >= 0xF0 && c <= 0xF4) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC2 && c <= 0xDF) return 2;
    return 1;
}

}  // namespace

CoreResult<path> resolve_data_dir() {
    auto roaming = platform::roaming_data_dir();
    if (!roaming) return std::unexpected(CoreError::no_data_dir());
    // Existing data is found by this name; after a change the launcher would look in a different
    // folder.
    return *roaming / "VexoraLauncher";
}

// Creates just the data folder, "shared" and "instances". The folders below them, such as
// "shared/skins", are left to the code that writes there. Calling it again on existing folders
// does no harm.
CoreResult<void> ensure_data_dirs(const path& data_dir) {
    // The outer folder comes first, so a failure there is reported under its own path and not
    // under a child's.
    for (const path& dir : {data_dir, shared_dir(data_dir), instances_dir(data_dir)}) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) return std::unexpected(CoreError::io(dir, ec));
        // Catches something other than a folder, such as a plain file, standing at this path when
        // the call above reported no error.
        if (!std::filesystem::is_directory(dir, ec))
            return std::unexpected(
                CoreError::io(dir, std::make_error_code(std::errc::not_a_directory)));
    }
    return {};
}

path settings_path(const path& d) { return d / "settings.json"; }
path accounts_path(const path& d) { return d / "accounts.json"; }
path msa_accounts_path(const path& d) { return d / "msa_accounts.json"; }
path global_files_config_path(const path& d) { return d / "global-files.json"; }

path instances_dir(const path& d) { return d / "instances"; }
path shared_dir(const path& d) { return d / "shared"; }
path versions_dir(const path& d) { return shared_dir(d) / "versions"; }
path assets_dir(const path& d) { return shared_dir(d) / "assets"; }
path libraries_dir(const path& d) { return shared_dir(d) / "libraries"; }
path shared_bin_dir(const path& d) { return shared_dir(d) / "bin"; }

// The one gate for instance ids: new paths inside an instance should be built from here or through
// the helpers above, not by joining the id by hand.
CoreResult<path> instance_dir(const path& data_dir, std::string_view id) {
    auto dir = platform::checked_join(instances_dir(data_dir), id);
    // A rejected id is reported like an unknown instance, with the id as the caller gave it.
    if (!dir) return std::unexpected(CoreError::instance_not_found(std::string(id)));
    return *dir;
}

CoreResult<path> instance_json_path(const path& d, std::string_view id) {
    return instance_file(d, id, "instance.json");
}
CoreResult<path> game_dir(const path& d, std::string_view id) {
    return instance_file(d, id, "minecraft");
}
CoreResult<path> saves_dir(const path& d, std::string_view id) { return game_file(d, id, "saves"); }
CoreResult<path> servers_dat_path(const path& d, std::string_view id) {
    return game_file(d, id, "servers.dat");
}
CoreResult<path> user_content_path(const path& d, std::string_view id) {
    return instance_file(d, id, "user_content.json");
}
CoreResult<path> packwiz_state_path(const path& d, std::string_view id) {
    return instance_file(d, id, "packwiz.json");
}
CoreResult<path> datapacks_index_path(const path& d, std::string_view id) {
    return instance_file(d, id, "datapacks.json");
}
CoreResult<path> instance_stars_path(const path& d, std::string_view id) {
    return instance_file(d, id, "stars.json");
}
CoreResult<path> schematics_index_path(const path& d, std::string_view id) {
    return instance_file(d, id, "schematics.json");
}
CoreResult<path> export_configs_path(const path& d, std::string_view id) {
    return instance_file(d, id, "export_configs.json");
}
CoreResult<path> unsup_signing_path(const path& d, std::string_view id) {
    return instance_file(d, id, "unsup_signing.json");
}

path skins_dir(const path& d) { return shared_dir(d) / "skins"; }
path skins_store_path(const path& d) { return skins_dir(d) / "skins.json"; }
path global_files_dir(const path& d) { return shared_dir(d) / "global-files"; }
// The profile name gets the same checked join as an instance id, but a rejected one gives an empty
// optional, and the caller chooses the error.
std::optional<path> global_files_profile_dir(const path& d, std::string_view profile) {
    return platform::checked_join(global_files_dir(d), profile);
}
path modpack_cache_dir(const path& d) { return shared_dir(d) / "modpack-cache"; }

// Builds "source-version.zip", keeping only ASCII letters, digits and '-' of the version: source
// "modrinth" and version "1.2+b" give "modrinth-1_2_b.zip". The source is copied in as given, so
// it has to be fit for a file name already.
path modpack_cache_file(const path& d, std::string_view source, std::string_view version) {
    std::string name(source);
    name += '-';
    for (std::size_t i = 0; i < version.size();) {
        unsigned char c = static_cast<unsigned char>(version[i]);
        bool keep =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        name += keep ? static_cast<char>(c) : '_';
        // Steps over a whole UTF-8 character, so the two bytes of "é" become one '_' and not two.
        // The minimum stops at the end when the last character is cut short: a final lone E2 asks
        // for 3 bytes but only 1 is left.
        i += std::min(sequence_length(c), version.size() - i);
    }
    name += ".zip";
    return modpack_cache_dir(d) / platform::path_from_text(name);
}

path modrinth_cache_dir(const path& d) { return shared_dir(d) / "modrinth-cache"; }
path curseforge_cache_dir(const path& d) { return shared_dir(d) / "curseforge-cache"; }
// Sits directly in the data folder, unlike the platform caches above, which are under "shared".
path image_cache_dir(const path& d) { return d / "image-cache"; }
path jvm_dir(const path& d) { return shared_dir(d) / "jvm"; }
path screenshot_thumbnails_dir(const path& d) { return d / "thumbnails"; }
path imported_dir(const path& d) { return d / "imported"; }
// This "bin" is in the data folder itself and is not the one of shared_bin_dir.
path cli_shim_path(const path& d) { return d / "bin" / "vexora"; }

}  // namespace vexora
