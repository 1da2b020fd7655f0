/*
 * Reads and writes an instance's share parameters, both in deferred work on the data folder.
 */
#include "app/commands/share_params.hpp"

#include "json/codec.hpp"
#include "vexora-core/git_hosts/share_params.hpp"

namespace app {

Deferred<vexora::SharePackParams> share_params_handler(const InstanceArgs& args,
                                                       Services& services) {
    return [data_dir = services.state.core.data_dir, id = args.instance_id]() {
        return answer(vexora::instance_share_params(data_dir, id));
    };
}

Deferred<void> set_share_params_handler(const SetShareParamsArgs& args, Services& services) {
    const auto& [id, params] = args;
    // The closure holds its own id and params, since `args` may be gone when the work runs; the
    // caller's arguments stay unchanged.
    return [data_dir = services.state.core.data_dir, id = std::move(id),
            params = std::move(params)]() {
        return answer(vexora::set_instance_share_params(data_dir, id, params));
    };
}

}  // namespace app
