#pragma once
// accounts.json in the data folder: every user loads it afresh and saves its own copy whole.
// A change goes through modify_account_store, or holds the data folder's lock (data_lock.hpp)
// around its own load and save: other processes may change the file meanwhile.

#include <functional>

#include "vexora-core/accounts/account.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/core/data_dir.hpp"

namespace vexora {

// A missing file is the empty store. Offline accounts without a uuid get their offline one (and
// it as their id when that is empty too); the repair reaches the file with the next save.
CoreResult<AccountStore> load_account_store(const path& data_dir);
// Creates the data folder if needed, then replaces the file.
CoreResult<void> save_account_store(const path& data_dir, const AccountStore& store);
// Load, change and save under the data folder's lock; `change` answers whether to save. The
// store as it stands after the change.
CoreResult<AccountStore> modify_account_store(const path& data_dir,
                                              const std::function<bool(AccountStore&)>& change);

}  // namespace vexora
