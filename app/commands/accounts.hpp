#pragma once
// The account commands: the store in accounts.json, each answered as the store after the
// change; the status of one account; and the Microsoft sign-in, which reports through
// auth://microsoft, and its cookies.

#include "app/frame/command.hpp"

namespace app {

CommandResult get_accounts_command(const Args& args, Services& services);
CommandResult select_account_command(const Args& args, Services& services);
CommandResult remove_account_command(const Args& args, Services& services);
CommandResult add_offline_account_command(const Args& args, Services& services);
std::expected<BlockingWork, std::string> account_status_command(const Args& args, Services& services);

CommandResult start_microsoft_login_command(const Args& args, Services& services);
CommandResult clear_ms_login_cookies_command(const Args& args, Services& services);

}  // namespace app
