#pragma once
// The data folder's own lock: held around each read-change-write of the folder's shared files
// (settings.json, accounts.json, msa_accounts.json), so that processes on one data folder do not
// lose each other's changes. Never held across a request, nor taken twice by one thread.

#include "platform/dir_lock.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/core/data_dir.hpp"

namespace vexora {

// Creates the folder when needed, then waits for its lock.
CoreResult<platform::DirLock> lock_data_folder(const path& data_dir);

}  // namespace vexora
