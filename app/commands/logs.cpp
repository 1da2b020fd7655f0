/*
 * Uploads an instance's latest log in deferred work, which holds its own context and loads the
 * endpoints only when it runs.
 */
#include "app/commands/logs.hpp"

#include "platform/endpoints.hpp"
#include "vexora-core/log_upload/log_upload.hpp"

namespace app {

Deferred<vexora::LogUploadResult> upload_log_handler(const InstanceArgs& args, Services& services) {
    vexora::CoreContext core = services.state.core;
    return [core, id = args.instance_id]() {
        return answer(vexora::upload_latest_log(core, platform::load_endpoints(core.data_dir), id));
    };
}

}  // namespace app
