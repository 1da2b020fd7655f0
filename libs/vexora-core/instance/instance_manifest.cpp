#include "vexora-core/instance/instance_manifest.hpp"

#include "vexora-core/core/data_dir.hpp"

namespace vexora {

CoreResult<packwiz::Manifest> load_instance_manifest(const InstanceContext& context) {
    auto state = packwiz_state_path(context.core->data_dir, context.instance_id);
    if (!state) return std::unexpected(state.error());
    auto manifest = packwiz::load_manifest(*state);
    if (!manifest) {
        if (manifest.error().is_cancelled()) return std::unexpected(CoreError::cancelled());
        return std::unexpected(CoreError::modpack(manifest.error().message()));
    }
    return std::move(*manifest);
}

}  // namespace vexora
