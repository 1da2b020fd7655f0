#include "app/commands/share_params.hpp"

#include "json/codec.hpp"
#include "vexora-core/git_hosts/share_params.hpp"

namespace app {

std::expected<BlockingWork, std::string> share_params_command(const Args& args,
                                                              Services& services) {
    auto read = args.read(key<std::string>("instanceId"));
    if (!read) return std::unexpected(read.error());
    return [data_dir = services.state.core.data_dir, id = std::move(std::get<0>(*read))]() {
        return answer(vexora::instance_share_params(data_dir, id));
    };
}

std::expected<BlockingWork, std::string> set_share_params_command(const Args& args,
                                                                  Services& services) {
    auto read = args.read(key<std::string>("instanceId"), key<vexora::SharePackParams>("params"));
    if (!read) return std::unexpected(read.error());
    auto& [id, params] = *read;
    return [data_dir = services.state.core.data_dir, id = std::move(id),
            params = std::move(params)]() {
        return answer(vexora::set_instance_share_params(data_dir, id, params));
    };
}

}  // namespace app
