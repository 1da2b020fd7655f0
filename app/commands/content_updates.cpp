#include "vexora-core/content/content_updates.hpp"

#include <vector>

#include "app/commands/content.hpp"
#include "platform/endpoints.hpp"

namespace app {

std::expected<BlockingWork, std::string> update_all_content_command(const Args& args,
                                                                    Services& services) {
    auto read = args.read(key<std::string>("instanceId"));
    if (!read) return std::unexpected(read.error());
    vexora::CoreContext core = services.state.core;
    return [core, id = std::move(std::get<0>(*read))]() -> CommandResult {
        return ok(vexora::update_all_content(core, platform::load_endpoints(core.data_dir), id));
    };
}

std::expected<BlockingWork, std::string> update_selected_content_command(const Args& args,
                                                                         Services& services) {
    auto read = args.read(key<std::string>("instanceId"), key<std::vector<std::string>>("keys"));
    if (!read) return std::unexpected(read.error());
    vexora::CoreContext core = services.state.core;
    auto& [id, keys] = *read;
    return [core, id = std::move(id), keys = std::move(keys)]() -> CommandResult {
        return ok(vexora::update_selected_content(core, platform::load_endpoints(core.data_dir), id,
                                                  keys));
    };
}

}  // namespace app
