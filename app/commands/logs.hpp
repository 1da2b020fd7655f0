#pragma once
// Sharing an instance's latest game log through the log-paste service.

#include "app/frame/command.hpp"

namespace app {

// `instanceId`: uploads logs/latest.log of the instance's game folder; answers
// {"id","url","raw"} of the new paste.
std::expected<BlockingWork, std::string> upload_log_command(const Args& args, Services& services);

}  // namespace app
