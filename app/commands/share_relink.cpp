#include "app/commands/share_relink.hpp"

#include <string>
#include <utility>

#include "app/frame/modpack_jobs.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/instance/pack_share.hpp"
#include "vexora-core/share_publish/share_relink.hpp"

namespace app {

std::expected<BlockingWork, std::string> relink_share_command(const Args& args,
                                                              Services& services) {
    auto read = args.read(key<std::string>("instanceId"), key<std::string>("repoUrl"));
    if (!read) return std::unexpected(read.error());
    auto& [id, repo_url] = *read;
    return [core = services.state.core, id = std::move(id),
            repo_url = std::move(repo_url)]() -> CommandResult {
        auto share =
            vexora::relink_share(core, platform::load_endpoints(core.data_dir), id, repo_url);
        if (!share) return fail(share.error());
        return vexora::serialize_PackShare(*share);
    };
}

// The share pull runs on the instance's modpack worker; its progress and outcome come as
// modpack://progress and modpack://done.
CommandResult sync_from_shared_command(const Args& args, Services& services) {
    auto read = args.read(key<std::string>("instanceId"));
    if (!read) return fail(read.error());
    auto started = spawn_modpack_worker(services, std::get<0>(*read), ModpackWorkerMode::SharePull);
    if (!started) return fail(started.error());
    return ok_null();
}

}  // namespace app
