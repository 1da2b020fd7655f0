#include "app/commands/content.hpp"

#include "vexora-core/content/content_switch.hpp"
#include "vexora-core/content/installed_content.hpp"

namespace app {

Deferred<std::vector<vexora::InstalledContent>> list_mods_handler(const InstanceArgs& args,
                                                                  Services& services) {
    vexora::CoreContext core = services.state.core;
    return [core, id = args.instance_id]() { return answer(vexora::list_mods(core, id)); };
}

Answer<void> set_content_enabled_handler(const SetContentEnabledArgs& args, Services& services) {
    const auto& [id, path, enabled] = args;
    return answer(vexora::set_content_enabled(services.state.core, id, path, enabled));
}

Answer<void> remove_content_handler(const RemoveContentArgs& args, Services& services) {
    const auto& [id, path] = args;
    return answer(vexora::remove_content(services.state.core, id, path));
}

}  // namespace app
