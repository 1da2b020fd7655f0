#include "app/commands/share_compare.hpp"

#include "platform/endpoints.hpp"
#include "vexora-core/share_publish/share_compare.hpp"

namespace app {
namespace {

// Each comparison takes the instance id alone and runs wholly on the blocking pool.
template <class Work>
std::expected<BlockingWork, std::string> instance_work(const Args& args, Services& services,
                                                       Work work) {
    auto read = args.read(key<std::string>("instanceId"));
    if (!read) return std::unexpected(read.error());
    return [core = services.state.core, id = std::move(std::get<0>(*read)), work]() {
        return answer(work(core, platform::load_endpoints(core.data_dir), id));
    };
}

}  // namespace

std::expected<BlockingWork, std::string> share_diff_command(const Args& args, Services& services) {
    return instance_work(args, services, vexora::share_diff);
}

std::expected<BlockingWork, std::string> share_pending_changes_command(const Args& args,
                                                                       Services& services) {
    return instance_work(args, services, vexora::share_pending_changes);
}

std::expected<BlockingWork, std::string> share_repo_info_command(const Args& args,
                                                                 Services& services) {
    return instance_work(args, services, vexora::share_repo_info);
}

}  // namespace app
