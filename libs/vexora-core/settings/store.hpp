#pragma once
// settings.json in the data folder: read afresh by every reader, replaced whole by every writer.

#include <functional>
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
// Holds the settings' lock, as every writer does.
CoreResult<void> store_settings(const CoreContext& core, const LauncherSettings& settings);
// Loads, changes and stores the settings while holding their lock, so that changes made at the
// same time never lose each other. Answers the record as stored, without sealed values. The
// change must not store the settings itself; the lock is taken before the global files' lock.
CoreResult<LauncherSettings> modify_settings(const CoreContext& core,
                                             const std::function<void(LauncherSettings&)>& change);
// The user's key when it is not blank, else the build's configured key. Never fails.
std::string curseforge_api_key(const path& data_dir);

}  // namespace vexora
