#pragma once
// settings.json in the data folder: read afresh by every reader, replaced whole by every writer.

#include <string>

#include "vexora-core/core_error.hpp"
#include "vexora-core/data_dir.hpp"
#include "vexora-core/settings.hpp"

namespace vexora {

// A missing file gives the defaults.
CoreResult<LauncherSettings> load_settings(const path& data_dir);
// Links or detaches every instance's global files first when the global-files switch changed.
CoreResult<void> store_settings(const path& data_dir, const LauncherSettings& settings);
// The user's key when it is not blank, else the build's configured key. Never fails.
std::string curseforge_api_key(const path& data_dir);

}  // namespace vexora
