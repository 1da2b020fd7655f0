/*
 * Passes backup, star and screenshot requests on to the vexora library. The backup, listing and
 * export handlers return a lambda that does the work later, while the star and screenshot handlers
 * do theirs during the call and return the finished answer.
 */
#include "vexora-core/world/world_backups.hpp"

#include "app/commands/worlds.hpp"
#include "vexora-core/world/screenshots.hpp"
#include "vexora-core/world/stars.hpp"

namespace app {

Deferred<std::string> backup_world_handler(const BackupWorldArgs& args, Services& services) {
    const auto& [id, world] = args;
    // data_dir, id and world are captured by value, since args and services are references that
    // may not outlast the call.
    return [data_dir = services.state.core.data_dir, id, world]() {
        return answer(vexora::backup_world(data_dir, id, world));
    };
}

Deferred<std::vector<vexora::WorldBackupEntry>> list_world_backups_handler(const InstanceArgs& args,
                                                                           Services& services) {
    const auto& [id] = args;
    return [data_dir = services.state.core.data_dir,
            id]() -> Answer<std::vector<vexora::WorldBackupEntry>> {
        return vexora::list_world_backups(data_dir, id);
    };
}

Deferred<std::string> export_world_handler(const ExportWorldArgs& args, Services& services) {
    const auto& [id, world] = args;
    return [data_dir = services.state.core.data_dir, id, world]() {
        return answer(vexora::export_world(data_dir, id, world));
    };
}

Answer<bool> toggle_star_handler(const ToggleStarArgs& args, Services& services) {
    // The names follow the member order of ToggleStarArgs: instance, kind, key. Unlike the backup
    // work, toggle_star gets the whole core context and not just its data folder.
    const auto& [id, kind, star_key] = args;
    return answer(vexora::toggle_star(services.state.core, id, kind, star_key));
}

Answer<std::vector<vexora::ScreenshotEntry>> list_screenshots_handler(const NoArgs&,
                                                                      Services& services) {
    return vexora::list_screenshots(services.state.core.data_dir);
}

Answer<void> delete_screenshot_handler(const DeleteScreenshotArgs& args, Services& services) {
    const auto& [id, name] = args;
    return vexora::delete_screenshot(services.state.core.data_dir, id, name);
}

}  // namespace app
