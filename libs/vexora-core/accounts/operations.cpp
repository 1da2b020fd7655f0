/*
 * Selects, adds and removes accounts in the data folder's store, and reports whether an account
 * can be used without a new sign-in. Each change runs as a callback of modify_account_store, whose
 * result goes straight back to the caller. Removal also drops the account's session, so it works
 * inside the token database's callback as well.
 */
#include "vexora-core/accounts/operations.hpp"

#include <algorithm>
#include <system_error>

#include "platform/endpoints.hpp"
#include "uuid/uuid.hpp"
#include "vexora-core/accounts/store.hpp"
#include "vexora-core/accounts/token_database.hpp"

namespace vexora {

namespace {

// The saved session goes with its account; nothing here may fail the removal. Under the data
// folder's lock, which the caller holds.
void forget_session(const CoreContext& core, const TokenDatabase& tokens, const uuid::Uuid& id) {
    (void)tokens.remove(id);
    // The cache is keyed by the canonical text, so the key is written from the parsed id, not
    // taken from the account's own spelling.
    core.session_cache->with([&](auto& cache) { cache.erase(id.to_string()); });
}

}  // namespace

CoreResult<AccountStore> select_account(const path& data_dir, std::string_view id) {
    return modify_account_store(data_dir, [&](AccountStore& store) {
        // An unknown id leaves the store untouched, so this call cannot select a missing account.
        if (!find_account(store, id)) return false;
        store.selected = std::string(id);
        return true;
    });
}

CoreResult<AccountStore> add_offline_account(const path& data_dir, std::string_view username) {
    return modify_account_store(data_dir, [&](AccountStore& store) {
        // The id doubles as the uuid, so adding the same name again replaces its entry, while a
        // different case makes another account.
        std::string id = offline_player_uuid(username);
        upsert_select_account(store, {id, std::string(username), id, AccountKind::Offline});
        return true;
    });
}

CoreResult<AccountStore> remove_account(const CoreContext& core, std::string_view id) {
    // The in-process lock first, as every user of the session files takes it before the folder's.
    return with_token_database(core, [&](const TokenDatabase& tokens) {
        return modify_account_store(core.data_dir, [&](AccountStore& store) {
            // Must come before the erase below, which would destroy the account this pointer leads
            // to.
            if (const Account* account = find_account(store, id);
                account && account->kind == AccountKind::Microsoft) {
                if (auto player = uuid::parse(account->uuid)) forget_session(core, tokens, *player);
            }
            std::erase_if(store.accounts, [&](const Account& a) { return a.id == id; });
            // Runs after the erase, so front() is an account that remains: removing a selected
            // first account selects the one behind it, and an emptied list clears the selection.
            if (store.selected == id)
                store.selected = store.accounts.empty() ? std::nullopt
                                                        : std::optional(store.accounts.front().id);
            return true;
        });
    });
}

std::string account_status(const CoreContext& core, const platform::Endpoints& endpoints,
                           std::string_view id) {
    return account_status(core, id, system_session_deps(endpoints));
}

std::string account_status(const CoreContext& core, std::string_view id, const SessionDeps& deps) {
    auto store = load_account_store(core.data_dir);
    if (!store) return "needs_relogin";
    const Account* account = find_account(*store, id);
    if (account == nullptr) return "needs_relogin";
    if (account->kind == AccountKind::Offline) return "offline";
    auto player = uuid::parse(account->uuid);
    if (!player) return "needs_relogin";
    auto session = load_msa_session(core, *player, deps);
    // Only an error of kind Other asks for a new sign-in; a failure of another kind still reports
    // "ok".
    return !session && session.error().is(CoreError::Kind::Other) ? "needs_relogin" : "ok";
}

}  // namespace vexora
