#pragma once
// The account commands: the store in accounts.json, each answered as the store after the
// change, and the status of one account. The Microsoft sign-in is in microsoft_login.hpp.

#include "app/frame/command.hpp"

namespace app {

CommandResult get_accounts_command(const Args& args, Services& services);
CommandResult select_account_command(const Args& args, Services& services);
CommandResult remove_account_command(const Args& args, Services& services);
CommandResult add_offline_account_command(const Args& args, Services& services);
std::expected<BlockingWork, std::string> account_status_command(const Args& args,
                                                                Services& services);

}  // namespace app
