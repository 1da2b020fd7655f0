/*
 * Gives each account command its argument record, its handler and a constexpr command object that
 * wraps the handler; command_rows.hpp then registers those objects by name. The json::Record
 * specialisations at the end connect the keys of a request to the fields the handlers read. Four
 * commands are synchronous and return an Answer, while the status command returns a Deferred, so
 * its work runs later.
 */
#pragma once
// The account commands: the store in accounts.json, each answered as the store after the
// change, and the status of one account. The Microsoft sign-in is in microsoft_login.hpp.

#include "app/frame/command.hpp"
#include "vexora-core/accounts/account.hpp"

namespace app {

struct SelectAccountArgs {
    std::string id;
};

struct RemoveAccountArgs {
    std::string id;
};

struct AddOfflineAccountArgs {
    std::string username;
};

struct AccountStatusArgs {
    std::string id;
};

// Takes NoArgs, which is why this command has no argument struct or json::Record here.
Answer<vexora::AccountStore> get_accounts_handler(const NoArgs& args, Services& services);
inline constexpr SyncCommand get_accounts_command{get_accounts_handler};
Answer<vexora::AccountStore> select_account_handler(const SelectAccountArgs& args,
                                                    Services& services);
inline constexpr SyncCommand select_account_command{select_account_handler};
Answer<vexora::AccountStore> remove_account_handler(const RemoveAccountArgs& args,
                                                    Services& services);
inline constexpr SyncCommand remove_account_command{remove_account_handler};
Answer<vexora::AccountStore> add_offline_account_handler(const AddOfflineAccountArgs& args,
                                                         Services& services);
inline constexpr SyncCommand add_offline_account_command{add_offline_account_handler};
Deferred<std::string> account_status_handler(const AccountStatusArgs& args, Services& services);
// The wrapper follows the handler's return type: a Deferred goes into an AsyncCommand, an Answer
// into a SyncCommand. Changing one means changing the other, and the command's row.
inline constexpr AsyncCommand account_status_command{account_status_handler};

}  // namespace app

// The specialisation stands outside namespace app because Record belongs to json. The key is spelt
// apart from the member, so renaming the member leaves the request format as it is: {"id": "a1"}
// fills id with "a1".
template <>
struct json::Record<app::SelectAccountArgs> {
    static constexpr auto fields =
        std::tuple{json::field("id", &app::SelectAccountArgs::id, json::Presence::Required)};
};

template <>
struct json::Record<app::RemoveAccountArgs> {
    static constexpr auto fields =
        std::tuple{json::field("id", &app::RemoveAccountArgs::id, json::Presence::Required)};
};

// This record's key is "username", not "id": an offline account is added by name, while the other
// records pick an existing account.
template <>
struct json::Record<app::AddOfflineAccountArgs> {
    static constexpr auto fields = std::tuple{
        json::field("username", &app::AddOfflineAccountArgs::username, json::Presence::Required)};
};

template <>
struct json::Record<app::AccountStatusArgs> {
    static constexpr auto fields =
        std::tuple{json::field("id", &app::AccountStatusArgs::id, json::Presence::Required)};
};
