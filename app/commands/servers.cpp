/*
 * Pings a game server from deferred work: the closure loads the endpoints when it runs, then hands
 * the address and the `doh` endpoint to the ping.
 */
#include "app/commands/servers.hpp"

#include "platform/endpoints.hpp"
#include "vexora-core/server_ping/server_ping.hpp"

namespace app {

Deferred<vexora::ServerStatus> ping_server_handler(const PingServerArgs& args, Services& services) {
    return [data_dir = services.state.core.data_dir,
            address = args.address]() -> Answer<vexora::ServerStatus> {
        const auto endpoints = platform::load_endpoints(data_dir);
        return vexora::ping_game_server(address, endpoints.doh);
    };
}

}  // namespace app
