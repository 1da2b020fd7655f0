#include "app/commands/versions.hpp"

#include "platform/endpoints.hpp"
#include "vexora-core/core/loader.hpp"
#include "vexora-core/versions/game_versions.hpp"
#include "vexora-core/versions/loader_versions.hpp"

namespace app {

// The endpoints are read in the work, so that an endpoints.json changed while the launcher runs
// counts from the next list on.

std::expected<BlockingWork, std::string> minecraft_versions_command(const Args& args,
                                                                    Services& services) {
    auto read = args.read(key<bool>("includeSnapshots"));
    if (!read) return std::unexpected(read.error());
    auto [snapshots] = *read;
    vexora::CoreContext core = services.state.core;
    return [core, snapshots]() {
        return answer(
            vexora::list_game_versions(platform::load_endpoints(core.data_dir), snapshots));
    };
}

std::expected<BlockingWork, std::string> loader_versions_command(const Args& args,
                                                                 Services& services) {
    auto read = args.read(key<std::string>("loader"), key<std::string>("minecraftVersion"));
    if (!read) return std::unexpected(read.error());
    vexora::CoreContext core = services.state.core;
    return [core, values = std::move(*read)]() {
        const auto& [loader, version] = values;
        return answer(vexora::list_loader_versions(platform::load_endpoints(core.data_dir),
                                                   vexora::parse_loader(loader), version));
    };
}

std::expected<BlockingWork, std::string> supported_loaders_command(const Args& args,
                                                                   Services& services) {
    auto read = args.read(key<std::string>("minecraftVersion"));
    if (!read) return std::unexpected(read.error());
    vexora::CoreContext core = services.state.core;
    return [core, version = std::move(std::get<0>(*read))]() {
        return ok(vexora::supported_loaders(platform::load_endpoints(core.data_dir), version));
    };
}

}  // namespace app
