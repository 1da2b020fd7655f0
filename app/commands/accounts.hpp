#pragma once
// The account commands of this build: the Microsoft sign-in, which reports through
// auth://microsoft, and its cookies.

#include "app/frame/command.hpp"

namespace app {

CommandResult start_microsoft_login_command(const Args& args, Services& services);
CommandResult clear_ms_login_cookies_command(const Args& args, Services& services);

}  // namespace app
