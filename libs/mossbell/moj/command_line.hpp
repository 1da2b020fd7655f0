#pragma once
// The command line of a resolved version: its argument templates filled with the launch's
// values, conditional arguments chosen by the host and the launch's features.

#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mossbell/moj/error.hpp"
#include "mossbell/moj/installer.hpp"
#include "mossbell/moj_records/rules.hpp"
#include "mossbell/moj_records/version.hpp"

namespace mossbell {

// What the install resolved that the templates name.
struct CommandInputs {
    std::string version_id;                         // ${version_name}
    std::vector<std::filesystem::path> class_path;  // in order, the client jar last
    std::filesystem::path natives_dir;              // ${natives_directory}
    std::string assets_index_name;                  // ${assets_index_name}
    std::filesystem::path game_assets;              // ${game_assets}
    std::optional<std::string> logging_argument;    // "${path}" already filled
    std::filesystem::path java;
    bool legacy_base = false;  // MergedVersion::legacy_base
};

using TemplateValues = std::map<std::string, std::string, std::less<>>;

// Each "${name}" replaced by its value in one pass (a value is never scanned again); a name
// without a value stays as written.
std::string fill_template(std::string_view text, const TemplateValues& values);

// auth_player_name, version_name, game_directory, assets_root, game_assets,
// assets_index_name, auth_uuid (32 hex digits), auth_access_token, auth_session ("" offline,
// else "token:<token>:<uuid>"), clientid (""), auth_xuid, user_type, user_properties ("{}"),
// version_type, resolution_width and resolution_height (only with a resolution),
// natives_directory, launcher_name, launcher_version, classpath, classpath_separator,
// library_directory.
TemplateValues template_values(const BaseInstaller& installer, const VersionMetadata& version,
                               const CommandInputs& inputs);

// has_custom_resolution when a resolution is set; every other feature is off.
FeatureSet launch_features(const BaseInstaller& installer);

// JVM arguments: the version's list, or -Djava.library.path=${natives_directory} -cp
// ${classpath} when it has none, then the logging argument. Game arguments: the version's
// list, or its minecraftArguments split at spaces before each word is filled (so a value
// never adds arguments), with --width and --height appended when a resolution is set. On a
// legacy base (inputs.legacy_base) with lists as well, both forms count: the legacy JVM
// arguments then the list's, the minecraftArguments words (and the resolution) then the
// list's game arguments. A version without mainClass is MainClassNotFound.
std::expected<GameCommand, BaseError> build_game_command(const BaseInstaller& installer,
                                                         const VersionMetadata& version,
                                                         const CommandInputs& inputs);

}  // namespace mossbell
