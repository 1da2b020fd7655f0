#include "app/commands/logs.hpp"

#include "platform/endpoints.hpp"
#include "vexora-core/log_upload/log_upload.hpp"

namespace app {

std::expected<BlockingWork, std::string> upload_log_command(const Args& args, Services& services) {
    auto read = args.read(key<std::string>("instanceId"));
    if (!read) return std::unexpected(read.error());
    vexora::CoreContext core = services.state.core;
    return [core, id = std::move(std::get<0>(*read))]() {
        return answer(vexora::upload_latest_log(core, platform::load_endpoints(core.data_dir), id));
    };
}

}  // namespace app
