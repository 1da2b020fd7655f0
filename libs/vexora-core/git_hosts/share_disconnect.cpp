#include "vexora-core/git_hosts/share_disconnect.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "vexora-core/export_setup/export_config.hpp"
#include "vexora-core/git_hosts/git_share_repo.hpp"
#include "vexora-core/instance/store.hpp"

namespace vexora {

CoreResult<void> disconnect_share(const CoreContext& core, std::string_view instance_id) {
    const auto& data_dir = core.data_dir;
    if (auto instance = load_instance(data_dir, instance_id); !instance)
        return std::unexpected(instance.error());
    // The working copy's one user; taken before the store's lock, which modify_instance takes.
    auto copy_lock = lock_share_repo(core, instance_id);
    std::optional<std::string> config_id;
    // Only the share is removed from the record as it is now, so a change stored meanwhile stays.
    auto changed = modify_instance(data_dir, instance_id, [&](Instance& record) {
        if (record.share) config_id = record.share->config_id;
        record.share.reset();
    });
    if (!changed) return std::unexpected(changed.error());
    if (config_id) (void)remove_export_config(data_dir, instance_id, *config_id);
    if (auto copy = share_repo_dir(data_dir, instance_id)) {
        std::error_code ignored;
        std::filesystem::remove_all(*copy, ignored);
    }
    return {};
}

}  // namespace vexora
