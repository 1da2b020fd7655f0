#include "vexora-core/content/content_updates.hpp"

#include <vector>

#include "app/commands/content.hpp"
#include "platform/endpoints.hpp"

namespace app {

Deferred<std::vector<std::string>> update_all_content_handler(const InstanceArgs& args,
                                                              Services& services) {
    vexora::CoreContext core = services.state.core;
    return [core, id = args.instance_id]() -> Answer<std::vector<std::string>> {
        return (vexora::update_all_content(core, platform::load_endpoints(core.data_dir), id));
    };
}

Deferred<std::vector<std::string>> update_selected_content_handler(
    const UpdateSelectedContentArgs& args, Services& services) {
    vexora::CoreContext core = services.state.core;
    const auto& [id, keys] = args;
    return
        [core, id = std::move(id), keys = std::move(keys)]() -> Answer<std::vector<std::string>> {
            return (vexora::update_selected_content(core, platform::load_endpoints(core.data_dir),
                                                    id, keys));
        };
}

}  // namespace app
