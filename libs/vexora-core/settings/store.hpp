#pragma once
// settings.json in the data folder: read afresh by every reader, replaced whole by every writer.

#include <string>

#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/settings/settings.hpp"

namespace vexora {

// A missing file gives the defaults. A kept value that does not unprotect now is left out (null,
// or no entry of forge_tokens); the file keeps it.
CoreResult<LauncherSettings> load_settings(const path& data_dir);
// Links or detaches every instance's global files first when the global-files switch changed
// (through the context's hook), then replaces the file. Kept values of the file that do not
// unprotect are written back as they were unless `settings` gives them a value (keep_sealed).
CoreResult<void> store_settings(const CoreContext& core, const LauncherSettings& settings);
// The user's key when it is not blank, else the build's configured key. Never fails.
std::string curseforge_api_key(const path& data_dir);

}  // namespace vexora
