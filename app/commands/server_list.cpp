#include "vexora-core/server_list/server_list.hpp"

#include "app/commands/worlds.hpp"

namespace app {

std::expected<BlockingWork, std::string> list_servers_command(const Args& args,
                                                              Services& services) {
    auto read = args.read(key<std::string>("instanceId"));
    if (!read) return std::unexpected(read.error());
    return [data_dir = services.state.core.data_dir,
            id = std::move(std::get<0>(*read))]() -> CommandResult {
        return ok(vexora::load_server_list(data_dir, id));
    };
}

CommandResult save_servers_command(const Args& args, Services& services) {
    auto read =
        args.read(key<std::string>("instanceId"), key<std::vector<vexora::ServerEntry>>("servers"));
    if (!read) return fail(read.error());
    const auto& [id, rows] = *read;
    return answer(vexora::save_servers(services.state.core.data_dir, id, rows));
}

}  // namespace app
