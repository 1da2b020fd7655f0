#pragma once
// accounts.json in the data folder: every user loads it afresh and saves its own copy whole.
// Neither takes a lock; callers that must not lose an update hold the context's accounts_lock.

#include "vexora-core/accounts/account.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/core/data_dir.hpp"

namespace vexora {

// A missing file is the empty store. Offline accounts without a uuid get their offline one (and
// it as their id when that is empty too); the repair reaches the file with the next save.
CoreResult<AccountStore> load_account_store(const path& data_dir);
// Creates the data folder if needed, then replaces the file.
CoreResult<void> save_account_store(const path& data_dir, const AccountStore& store);

}  // namespace vexora
