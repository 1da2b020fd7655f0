#pragma once

#include <filesystem>
#include <optional>

namespace platform {

// The per-user folders, read from the environment at each call. Each answers nullopt when
// neither its XDG variable (relative values are ignored, as XDG requires) nor HOME gives an
// absolute folder; the caller reports which folder could not be resolved.

// Data that follows the user: $XDG_DATA_HOME, else $HOME/.local/share.
std::optional<std::filesystem::path> roaming_data_dir();

// Data that may be rebuilt: $XDG_CACHE_HOME, else $HOME/.cache.
std::optional<std::filesystem::path> local_data_dir();

// Settings and keys: $XDG_CONFIG_HOME, else $HOME/.config.
std::optional<std::filesystem::path> config_dir();

// XDG_DOWNLOAD_DIR from <config_dir>/user-dirs.dirs, else $HOME/Downloads.
std::optional<std::filesystem::path> downloads_dir();

}  // namespace platform
