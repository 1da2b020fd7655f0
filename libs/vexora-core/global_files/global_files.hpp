#pragma once
// The top-level global-files operations: the pass of the settings store when the launcher-wide
// switch changes, the launch's and the command's sync of one instance, and the three profile
// commands. Each holds the lock of <data>/shared/global-files for its whole run, so two of them
// never move the same item at once.

#include <optional>
#include <string>

#include "platform/dir_lock.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/global_files/global_files_config.hpp"
#include "vexora-core/global_files/sync_result.hpp"
#include "vexora-core/instance/instance.hpp"

namespace vexora {

// The lock of <data>/shared/global-files, the folder created when missing.
CoreResult<platform::DirLock> lock_global_files(const path& data_dir);

// Turned on: every instance whose own switch is on is linked; off: every instance detached.
CoreResult<void> switch_global_files(const path& data_dir, bool turned_on);
// The launch's step: sync_instance_global_files under the lock. An instance whose own switch
// is off answers the empty result at once, without making or locking the folder.
CoreResult<GlobalFilesSyncResult> sync_global_files_locked(const path& data_dir,
                                                           const Instance& instance);
// The command: settings check, instance load, sync.
CoreResult<GlobalFilesSyncResult> sync_global_files(const path& data_dir,
                                                    const std::string& instance_id);

// The three profile commands: the settings check first (nothing is read or made before it),
// then the work under the lock, adding up every detach and link they run.
CoreResult<GlobalFilesSyncResult> save_global_files_profile(const CoreContext& core,
                                                            GlobalFileProfile profile,
                                                            const std::string& source_instance_id);
CoreResult<GlobalFilesSyncResult> delete_global_files_profile(const path& data_dir,
                                                              const std::string& profile_id);
CoreResult<GlobalFilesSyncResult> set_instance_global_files(
    const path& data_dir, const std::string& instance_id, bool enabled,
    const std::optional<std::string>& profile_id);

}  // namespace vexora
