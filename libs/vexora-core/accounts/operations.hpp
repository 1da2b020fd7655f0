#pragma once
// What the account commands do to accounts.json (and, removing a Microsoft account, to its
// saved session). Each answers the store after the change.

#include <string>
#include <string_view>

#include "platform/endpoints.hpp"
#include "vexora-core/accounts/account.hpp"
#include "vexora-core/accounts/session.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/core/data_dir.hpp"

namespace vexora {

// An id that names no account leaves the store, and the file, as they were.
CoreResult<AccountStore> select_account(const path& data_dir, std::string_view id);
// The name is taken as given; the same name with the same case replaces its account in place.
CoreResult<AccountStore> add_offline_account(const path& data_dir, std::string_view username);
// Removes every account of that id and repairs the selection; saves even when none was removed.
// A Microsoft account's saved session and cached one go too, their failures ignored.
CoreResult<AccountStore> remove_account(const CoreContext& core, std::string_view id);

// "offline", "ok" or "needs_relogin"; never fails. A Microsoft account goes through the session
// rule, which may renew its session and write msa_accounts.json: "needs_relogin" only when a
// new sign-in is needed, "ok" also when Microsoft could not be reached or the renewed session
// not stored. A missing account, an unreadable store or a uuid that does not parse answer
// "needs_relogin".
std::string account_status(const CoreContext& core, const platform::Endpoints& endpoints,
                           std::string_view id);
std::string account_status(const CoreContext& core, std::string_view id, const SessionDeps& deps);

}  // namespace vexora
