/*
 * Resolves an instance's state file from its id and loads it, passing a refused id's error on
 * unchanged and converting a packwiz error into a CoreError.
 */
#include "vexora-core/instance/instance_manifest.hpp"

#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/core/packwiz_error.hpp"

namespace vexora {

CoreResult<packwiz::Manifest> load_instance_manifest(const InstanceContext& context) {
    auto state = packwiz_state_path(context.core->data_dir, context.instance_id);
    if (!state) return std::unexpected(state.error());
    auto manifest = packwiz::load_manifest(*state);
    if (!manifest) return std::unexpected(core_error_from_packwiz(manifest.error()));
    return std::move(*manifest);
}

}  // namespace vexora
