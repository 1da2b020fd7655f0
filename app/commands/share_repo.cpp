#include "app/commands/share_repo.hpp"

#include "vexora-core/git_hosts/share_disconnect.hpp"

namespace app {

std::expected<BlockingWork, std::string> disconnect_share_command(const Args& args,
                                                                  Services& services) {
    auto read = args.read(key<std::string>("instanceId"));
    if (!read) return std::unexpected(read.error());
    return [core = services.state.core, id = std::move(std::get<0>(*read))]() {
        return answer(vexora::disconnect_share(core, id));
    };
}

}  // namespace app
