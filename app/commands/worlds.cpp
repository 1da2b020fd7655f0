/*
 * Lists the worlds of an instance, reads a world's icon and deletes a world. The listing is
 * deferred and owns copies of its inputs; the other two run during the call, so they can use
 * references into args.
 */
#include "app/commands/worlds.hpp"

#include "vexora-core/world/worlds.hpp"

namespace app {

Deferred<std::vector<vexora::WorldEntry>> list_worlds_handler(const InstanceArgs& args,
                                                              Services& services) {
    return [data_dir = services.state.core.data_dir,
            id = args.instance_id]() -> Answer<std::vector<vexora::WorldEntry>> {
        return vexora::list_worlds(data_dir, id);
    };
}

Answer<std::optional<std::string>> world_icon_handler(const WorldIconArgs& args,
                                                      Services& services) {
    const auto& [id, folder] = args;
    return vexora::world_icon(services.state.core.data_dir, id, folder);
}

Answer<void> delete_world_handler(const DeleteWorldArgs& args, Services& services) {
    // Bound by position: instance first, then folder.
    const auto& [id, folder] = args;
    return answer(vexora::delete_world(services.state.core.data_dir, id, folder));
}

}  // namespace app
