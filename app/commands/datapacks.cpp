#include "vexora-core/world/datapacks.hpp"

#include <string>
#include <utility>

#include "app/commands/content.hpp"
#include "app/commands/worlds.hpp"
#include "modplatform/provider/provider.hpp"
#include "platform/endpoints.hpp"

namespace app {

Deferred<std::vector<vexora::DatapackEntry>> list_datapacks_handler(const ListDatapacksArgs& args,
                                                                    Services& services) {
    const auto& [id, world] = args;
    return [data = services.state.core.data_dir, id = std::move(id),
            world = std::move(world)]() -> Answer<std::vector<vexora::DatapackEntry>> {
        return vexora::list_datapacks(data, id, world);
    };
}

DeferredJob<std::string> install_datapack_handler(const InstallDatapackArgs& args,
                                                  Services& services) {
    const auto& [id, world, source, project, version, operation] = args;
    std::string op_key = vexora::datapack_operation_key(operation, id, project);
    vexora::DatapackInstall request{id,      world,   modplatform::requested_source(source),
                                    project, version, op_key};
    // Refused names register nothing and start no work.
    if (auto checked = vexora::check_datapack_install(services.state.core, request); !checked)
        return std::unexpected(checked.error().message());
    return CancellableWork<std::string>{
        std::move(op_key), [core = services.state.core, events = &services.events,
                            request = std::move(request)](Job& job) {
            return answer(vexora::install_datapack_task(
                core, platform::load_endpoints(core.data_dir), request, job.stop(),
                content_progress_events(*events)));
        }};
}

Answer<void> set_datapack_enabled_handler(const SetDatapackEnabledArgs& args, Services& services) {
    const auto& [id, world, filename, enabled] = args;
    return answer(
        vexora::set_datapack_enabled(services.state.core.data_dir, id, world, filename, enabled));
}

Answer<void> remove_datapack_handler(const RemoveDatapackArgs& args, Services& services) {
    const auto& [id, world, filename] = args;
    return answer(vexora::remove_datapack(services.state.core, id, world, filename));
}

}  // namespace app
