#include "app/commands/servers.hpp"

#include "platform/endpoints.hpp"
#include "vexora-core/server_ping/server_ping.hpp"

namespace app {

std::expected<BlockingWork, std::string> ping_server_command(const Args& args, Services& services) {
    auto read = args.read(key<std::string>("address"));
    if (!read) return std::unexpected(read.error());
    return [data_dir = services.state.core.data_dir,
            address = std::move(std::get<0>(*read))]() -> CommandResult {
        const auto endpoints = platform::load_endpoints(data_dir);
        return ok(vexora::ping_game_server(address, endpoints.doh));
    };
}

}  // namespace app
