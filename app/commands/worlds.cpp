#include "app/commands/worlds.hpp"

#include "vexora-core/world/worlds.hpp"

namespace app {

std::expected<BlockingWork, std::string> list_worlds_command(const Args& args, Services& services) {
    auto read = args.read(key<std::string>("instanceId"));
    if (!read) return std::unexpected(read.error());
    return [data_dir = services.state.core.data_dir, id = std::move(std::get<0>(*read))]() {
        return ok(vexora::list_worlds(data_dir, id));
    };
}

CommandResult world_icon_command(const Args& args, Services& services) {
    auto read = args.read(key<std::string>("instanceId"), key<std::string>("folder"));
    if (!read) return fail(read.error());
    auto& [id, folder] = *read;
    return ok(vexora::world_icon(services.state.core.data_dir, id, folder));
}

CommandResult delete_world_command(const Args& args, Services& services) {
    auto read = args.read(key<std::string>("instanceId"), key<std::string>("folder"));
    if (!read) return fail(read.error());
    auto& [id, folder] = *read;
    return answer(vexora::delete_world(services.state.core.data_dir, id, folder));
}

}  // namespace app
