/*
 * Reads and saves an instance's server list and looks up the icon of a listed server. The two
 * reads return closures that own copies of the data folder and the arguments, since they run after
 * the handler has returned. Saving is done in the handler itself, whose result is the command's
 * answer.
 */
#include "vexora-core/server_list/server_list.hpp"

#include "app/commands/worlds.hpp"

namespace app {

Deferred<std::vector<vexora::ServerEntry>> list_servers_handler(const InstanceArgs& args,
                                                                Services& services) {
    return [data_dir = services.state.core.data_dir,
            id = args.instance_id]() -> Answer<std::vector<vexora::ServerEntry>> {
        return vexora::load_server_list(data_dir, id);
    };
}

// The optional lets a missing icon be answered apart from a failed lookup.
Deferred<std::optional<std::string>> server_icon_handler(const ServerIconArgs& args,
                                                         Services& services) {
    return [data_dir = services.state.core.data_dir, args]() -> Answer<std::optional<std::string>> {
        return answer(vexora::load_server_icon(data_dir, args.instance_id, args.name, args.ip));
    };
}

Answer<void> save_servers_handler(const SaveServersArgs& args, Services& services) {
    const auto& [id, rows] = args;
    return answer(vexora::save_servers(services.state.core.data_dir, id, rows));
}

}  // namespace app
