#include "vexora-core/world/world_backups.hpp"

#include "app/commands/worlds.hpp"
#include "vexora-core/world/screenshots.hpp"
#include "vexora-core/world/stars.hpp"

namespace app {

std::expected<BlockingWork, std::string> backup_world_command(const Args& args,
                                                              Services& services) {
    auto read = args.read(key<std::string>("instanceId"), key<std::string>("world"));
    if (!read) return std::unexpected(read.error());
    auto& [id, world] = *read;
    return [data_dir = services.state.core.data_dir, id, world]() {
        return answer(vexora::backup_world(data_dir, id, world));
    };
}

std::expected<BlockingWork, std::string> list_world_backups_command(const Args& args,
                                                                    Services& services) {
    auto read = args.read(key<std::string>("instanceId"));
    if (!read) return std::unexpected(read.error());
    auto& [id] = *read;
    return [data_dir = services.state.core.data_dir, id]() {
        return ok(vexora::list_world_backups(data_dir, id));
    };
}

std::expected<BlockingWork, std::string> export_world_command(const Args& args,
                                                              Services& services) {
    auto read = args.read(key<std::string>("instanceId"), key<std::string>("world"));
    if (!read) return std::unexpected(read.error());
    auto& [id, world] = *read;
    return [data_dir = services.state.core.data_dir, id, world]() {
        return answer(vexora::export_world(data_dir, id, world));
    };
}

CommandResult toggle_star_command(const Args& args, Services& services) {
    auto read = args.read(key<std::string>("instanceId"), key<std::string>("kind"),
                          key<std::string>("key"));
    if (!read) return fail(read.error());
    auto& [id, kind, star_key] = *read;
    return answer(vexora::toggle_star(services.state.core, id, kind, star_key));
}

CommandResult list_screenshots_command(const Args&, Services& services) {
    return ok(vexora::list_screenshots(services.state.core.data_dir));
}

CommandResult delete_screenshot_command(const Args& args, Services& services) {
    auto read = args.read(key<std::string>("instanceId"), key<std::string>("name"));
    if (!read) return fail(read.error());
    auto& [id, name] = *read;
    auto deleted = vexora::delete_screenshot(services.state.core.data_dir, id, name);
    if (!deleted) return fail(deleted.error());
    return ok_null();
}

}  // namespace app
