/*
 * Keeps the account list and its selection together in memory, derives offline ids and hands the
 * store to the JSON layer for reading and writing.
 */
#include "vexora-core/accounts/account.hpp"

#include <algorithm>

#include "json/codec.hpp"
#include "uuid/uuid.hpp"

namespace vexora {

std::string offline_player_uuid(std::string_view name) {
    std::string seed = "OfflinePlayer:";
    seed += name;
    // MD5 is refused only by a FIPS-only crypto library; the nil id then stands in, as the
    // operation has no way to fail.
    auto id = uuid::v3(seed);
    return id ? id->to_string() : uuid::Uuid{}.to_string();
}

void upsert_select_account(AccountStore& store, const Account& account) {
    auto same = std::ranges::find(store.accounts, account.id, &Account::id);
    // Replacing in place keeps the account's position in the file order; a later duplicate of the
    // id is left alone.
    if (same != store.accounts.end())
        *same = account;
    else
        store.accounts.push_back(account);
    store.selected = account.id;
}

const Account* find_account(const AccountStore& store, std::string_view id) {
    auto it = std::ranges::find(store.accounts, id, &Account::id);
    // The pointer leads into the store's own vector, so it must not be used after accounts are
    // added or erased.
    return it == store.accounts.end() ? nullptr : &*it;
}

const Account* selected_account(const AccountStore& store) {
    // A selection that names no account gives null, just like no selection.
    return store.selected ? find_account(store, *store.selected) : nullptr;
}

json::ReadResult<AccountStore> deserialize_AccountStore(std::string_view text) {
    return json::read_text<AccountStore>(text);
}

std::string serialize_AccountStore(const AccountStore& store) {
    return json::to_text(store, json::Layout::Compact);
}

std::string serialize_AccountStore_pretty(const AccountStore& store) {
    return json::to_text(store, json::Layout::Pretty);
}

}  // namespace vexora
