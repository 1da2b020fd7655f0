/*
 * Gathers what a pack install needs before it writes: two paths worked out from the data folder
 * and instance id, then the state loaded from the second of them. The first step that fails ends
 * the call, so a half-filled target is not returned.
 */
#include "vexora-core/modpack/install_target.hpp"

#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/core/packwiz_error.hpp"

namespace vexora {

CoreResult<PackInstallTarget> pack_install_target(const std::filesystem::path& data_dir,
                                                  std::string_view instance_id) {
    auto game = game_dir(data_dir, instance_id);
    if (!game) return std::unexpected(std::move(game.error()));
    auto state_path = packwiz_state_path(data_dir, instance_id);
    if (!state_path) return std::unexpected(std::move(state_path.error()));
    auto previous = packwiz::load_manifest(*state_path);
    if (!previous) return std::unexpected(core_error_from_packwiz(previous.error()));
    return PackInstallTarget{std::move(*game), std::move(*state_path), std::move(*previous)};
}

}  // namespace vexora
