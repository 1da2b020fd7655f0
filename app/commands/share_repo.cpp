/*
 * Disconnects an instance from its share repository in deferred work that owns the core context
 * and id.
 */
#include "app/commands/share_repo.hpp"

#include "vexora-core/git_hosts/share_disconnect.hpp"

namespace app {

Deferred<void> disconnect_share_handler(const InstanceArgs& args, Services& services) {
    return [core = services.state.core, id = args.instance_id]() {
        return answer(vexora::disconnect_share(core, id));
    };
}

}  // namespace app
