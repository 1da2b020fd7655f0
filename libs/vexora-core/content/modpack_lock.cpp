#include "vexora-core/content/modpack_lock.hpp"

#include "vexora-core/instance/store.hpp"

namespace vexora {

CoreResult<void> apply_modpack_lock(const CoreContext& core, std::string_view instance_id,
                                    bool locked) {
    auto saved = modify_instance(core.data_dir, instance_id,
                                 [&](Instance& stored) { stored.modpack_locked = locked; });
    if (!saved) return std::unexpected(saved.error());
    return {};
}

}  // namespace vexora
