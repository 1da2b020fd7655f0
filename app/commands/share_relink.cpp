#include "app/commands/share_relink.hpp"

#include <string>
#include <utility>

#include "app/frame/modpack_workers.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/instance/pack_share.hpp"
#include "vexora-core/share_publish/share_relink.hpp"

namespace app {

Deferred<vexora::PackShare> relink_share_handler(const RelinkShareArgs& args, Services& services) {
    const auto& [id, repo_url] = args;
    return [core = services.state.core, id = std::move(id), repo_url = std::move(repo_url)]() {
        return answer(
            vexora::relink_share(core, platform::load_endpoints(core.data_dir), id, repo_url));
    };
}

// The share pull runs on the instance's modpack worker; its progress and outcome come as
// modpack://progress and modpack://done.
Answer<void> sync_from_shared_handler(const InstanceArgs& args, Services& services) {
    auto started = spawn_modpack_worker(services, args.instance_id, ModpackWorkerMode::SharePull);
    if (!started) return fail(started.error());
    return {};
}

}  // namespace app
