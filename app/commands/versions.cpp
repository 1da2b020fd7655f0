/*
 * Lists game versions, loader versions and the loaders for one game version. Each handler copies
 * the core context and its arguments into a lambda and returns it; the lambda loads the endpoints
 * and asks the vexora library when it runs.
 */
#include "app/commands/versions.hpp"

#include "platform/endpoints.hpp"
#include "vexora-core/core/loader.hpp"
#include "vexora-core/versions/game_versions.hpp"
#include "vexora-core/versions/loader_versions.hpp"

namespace app {

// The endpoints are read in the work, so that an endpoints.json changed while the launcher runs
// counts from the next list on.

Deferred<std::vector<vexora::GameVersionEntry>> minecraft_versions_handler(
    const MinecraftVersionsArgs& args, Services& services) {
    // A copy, not a reference, since the work may run after args is gone.
    auto [snapshots] = args;
    vexora::CoreContext core = services.state.core;
    return [core, snapshots]() {
        return answer(
            vexora::list_game_versions(platform::load_endpoints(core.data_dir), snapshots));
    };
}

Deferred<std::vector<vexora::LoaderVersionEntry>> loader_versions_handler(
    const LoaderVersionsArgs& args, Services& services) {
    vexora::CoreContext core = services.state.core;
    return [core, values = args]() {
        // Bound by position, so the names follow the member order of LoaderVersionsArgs. The
        // loader's text goes through parse_loader before the list is asked for.
        const auto& [loader, version] = values;
        return answer(vexora::list_loader_versions(platform::load_endpoints(core.data_dir),
                                                   vexora::parse_loader(loader), version));
    };
}

Deferred<std::vector<std::string>> supported_loaders_handler(const SupportedLoadersArgs& args,
                                                             Services& services) {
    vexora::CoreContext core = services.state.core;
    return [core, version = args.minecraft_version]() -> Answer<std::vector<std::string>> {
        return (vexora::supported_loaders(platform::load_endpoints(core.data_dir), version));
    };
}

}  // namespace app
