#include "vexora-core/instance/maintenance.hpp"

#include <string>
#include <system_error>

#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/instance/context.hpp"
#include "vexora-core/instance/loader_reset.hpp"
#include "vexora-core/instance/store.hpp"

namespace vexora {

CoreResult<void> uninstall_game_files(const CoreContext& core, std::string_view id,
                                      RemoveTree remove) {
    auto game = game_dir(core.data_dir, id);
    if (!game) return std::unexpected(game.error());
    std::error_code ec;
    if (std::filesystem::exists(*game, ec)) {
        remove(*game, ec);
        if (ec) return std::unexpected(CoreError::io(*game, ec));
    }
    // The id was accepted above, so these paths exist; their removal is best effort.
    std::filesystem::remove(*packwiz_state_path(core.data_dir, id), ec);
    std::filesystem::remove(*user_content_path(core.data_dir, id), ec);
    // packwiz.json is gone by now unless its removal failed, so the NeoForge version other
    // instances may share stays installed; whatever the clean-up answers is no concern here.
    (void)reinstall_loader_files(instance_context(core, id));
    return {};
}

CoreResult<void> set_instance_integration(const CoreContext& core, std::string_view id,
                                          std::string_view key, std::optional<bool> value) {
    auto changed = modify_instance(core.data_dir, id, [&](Instance& instance) {
        if (value)
            instance.integrations.insert_or_assign(std::string(key), *value);
        else
            instance.integrations.erase(std::string(key));
    });
    if (!changed) return std::unexpected(changed.error());
    return {};
}

}  // namespace vexora
