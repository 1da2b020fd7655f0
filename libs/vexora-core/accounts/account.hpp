#pragma once
// The launcher's identities and the selected one, the record of accounts.json.

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/error.hpp"
#include "json/record.hpp"

namespace vexora {

enum class AccountKind { Offline, Microsoft };

struct Account {
    std::string id;  // the key commands use; the launcher always makes it the uuid text
    std::string username;
    std::string uuid;  // hyphenated lower case
    AccountKind kind = AccountKind::Offline;
    friend bool operator==(const Account&, const Account&) = default;
};

struct AccountStore {
    std::vector<Account> accounts;  // file order
    // May name no account in a hand-edited file: readers treat that as no selection.
    std::optional<std::string> selected;
    friend bool operator==(const AccountStore&, const AccountStore&) = default;
};

// The game's offline player id of `name` taken as given (no trimming, case kept).
std::string offline_player_uuid(std::string_view name);

// Replaces the first account with the same id in place, else appends; then selects it.
void upsert_select_account(AccountStore& store, const Account& account);

// The first account with this id, if any.
const Account* find_account(const AccountStore& store, std::string_view id);
// The account `selected` names, none when it names nothing.
const Account* selected_account(const AccountStore& store);

// Only white space may follow the record.
json::ReadResult<AccountStore> deserialize_AccountStore(std::string_view text);
// Compact, for the front end.
std::string serialize_AccountStore(const AccountStore& store);
// Pretty, for the file.
std::string serialize_AccountStore_pretty(const AccountStore& store);

}  // namespace vexora

template <>
struct json::Enum<vexora::AccountKind> {
    static constexpr std::array<std::string_view, 2> names{"offline", "microsoft"};
};

template <>
struct json::Record<vexora::Account> {
    using T = vexora::Account;
    static constexpr std::string_view name = "Account";
    static constexpr auto fields =
        std::tuple{field("id", &T::id, Presence::Required),
                   field("username", &T::username, Presence::Required), field("uuid", &T::uuid),
                   field("kind", &T::kind, Presence::Required)};
};

template <>
struct json::Record<vexora::AccountStore> {
    using T = vexora::AccountStore;
    static constexpr std::string_view name = "AccountStore";
    static constexpr auto fields = std::tuple{field("accounts", &T::accounts, Presence::Required),
                                              field("selected", &T::selected)};
};
