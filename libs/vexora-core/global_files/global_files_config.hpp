#pragma once
// The global-files profiles of a data folder ("global-files.json"), the profile-id and path
// rules every global-files operation shares, and the gate of the configuration commands.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/record.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/core/data_dir.hpp"

namespace vexora {

struct GlobalFileProfile {
    std::string id;
    std::string name;
    std::vector<std::string> paths;  // relative to an instance's game folder, "/"-separated

    friend bool operator==(const GlobalFileProfile&, const GlobalFileProfile&) = default;
};

struct GlobalFilesConfig {
    std::vector<GlobalFileProfile> profiles;  // once loaded: unique ids, one "default"

    friend bool operator==(const GlobalFilesConfig&, const GlobalFilesConfig&) = default;
};

// The file's profiles, normalised; the default profile alone when there is no file. Never writes.
CoreResult<GlobalFilesConfig> load_global_files_config(const path& data_dir);
// Writes the profiles in place (no temporary file), pretty, without a trailing newline.
CoreResult<void> save_global_files_config(const path& data_dir,
                                          const std::vector<GlobalFileProfile>& profiles);

GlobalFileProfile default_global_profile();
GlobalFilesConfig default_global_files_config();

// "  My Profile " -> "my-profile"; "Café" -> "caf"; nothing left -> "profile".
std::string profile_id_from_name(std::string_view name);
// Slashes converted, trimmed, checked, sorted, deduplicated, covered paths dropped. Fails with
// the Modpack error "invalid global file path: {}" at the first invalid path.
CoreResult<std::vector<std::string>> normalize_global_paths(const std::vector<std::string>& paths);
// Position of the first profile whose id is exactly `id`.
std::optional<std::size_t> find_profile(const GlobalFilesConfig& config, std::string_view id);

// Fails with "Global Files is disabled in launcher settings" while the setting is off; else
// the loaded configuration, writing the file first when there is none.
CoreResult<GlobalFilesConfig> global_files_enabled_gate(const path& data_dir);
// Only the settings part of the gate: the settings' error, or the disabled message.
CoreResult<void> require_global_files_enabled(const path& data_dir);

}  // namespace vexora

template <>
struct json::Record<vexora::GlobalFileProfile> {
    using T = vexora::GlobalFileProfile;
    static constexpr std::string_view name = "GlobalFileProfile";
    static constexpr auto fields = std::tuple{
        field("id", &T::id, Presence::Required),
        field("name", &T::name, Presence::Required),
        field("paths", &T::paths, Presence::Defaulted),
    };
};

template <>
struct json::Record<vexora::GlobalFilesConfig> {
    using T = vexora::GlobalFilesConfig;
    static constexpr std::string_view name = "GlobalFilesConfig";
    static constexpr auto fields = std::tuple{
        field("profiles", &T::profiles, Presence::Defaulted),
    };
};
