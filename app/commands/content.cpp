#include "app/commands/content.hpp"

#include "vexora-core/content/content_switch.hpp"
#include "vexora-core/content/installed_content.hpp"

namespace app {

std::expected<BlockingWork, std::string> list_mods_command(const Args& args, Services& services) {
    auto read = args.read(key<std::string>("instanceId"));
    if (!read) return std::unexpected(read.error());
    vexora::CoreContext core = services.state.core;
    return [core, id = std::move(std::get<0>(*read))]() {
        return answer(vexora::list_mods(core, id));
    };
}

CommandResult set_content_enabled_command(const Args& args, Services& services) {
    auto read =
        args.read(key<std::string>("instanceId"), key<std::string>("path"), key<bool>("enabled"));
    if (!read) return fail(read.error());
    const auto& [id, path, enabled] = *read;
    return answer(vexora::set_content_enabled(services.state.core, id, path, enabled));
}

CommandResult remove_content_command(const Args& args, Services& services) {
    auto read = args.read(key<std::string>("instanceId"), key<std::string>("path"));
    if (!read) return fail(read.error());
    const auto& [id, path] = *read;
    return answer(vexora::remove_content(services.state.core, id, path));
}

}  // namespace app
