#pragma once
// Sharing an instance's latest game log through the log-paste service.

#include "app/frame/command.hpp"
#include "vexora-core/log_upload/log_upload.hpp"

namespace app {

// `instanceId`: uploads logs/latest.log of the instance's game folder; answers
// {"id","url","raw"} of the new paste.
Deferred<vexora::LogUploadResult> upload_log_handler(const InstanceArgs& args, Services& services);
inline constexpr AsyncCommand upload_log_command{upload_log_handler};

}  // namespace app
