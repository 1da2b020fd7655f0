#include "vexora-core/world/datapacks.hpp"

#include <memory>
#include <string>
#include <utility>

#include "app/commands/content.hpp"
#include "app/commands/worlds.hpp"
#include "app/frame/operation_flag.hpp"
#include "modplatform/provider/provider.hpp"
#include "platform/endpoints.hpp"

namespace app {

std::expected<BlockingWork, std::string> list_datapacks_command(const Args& args,
                                                                Services& services) {
    auto read = args.read(key<std::string>("instanceId"), key<std::string>("world"));
    if (!read) return std::unexpected(read.error());
    auto& [id, world] = *read;
    return [data = services.state.core.data_dir, id = std::move(id),
            world = std::move(world)]() -> CommandResult {
        return ok(vexora::list_datapacks(data, id, world));
    };
}

std::expected<BlockingWork, std::string> install_datapack_command(const Args& args,
                                                                  Services& services) {
    auto read =
        args.read(key<std::string>("instanceId"), key<std::string>("world"),
                  key<std::string>("source"), key<std::string>("projectId"),
                  optional_key<std::string>("versionId"), optional_key<std::string>("operationId"));
    if (!read) return std::unexpected(read.error());
    auto& [id, world, source, project, version, operation] = *read;
    std::string op_key = vexora::datapack_operation_key(operation, id, project);
    vexora::DatapackInstall request{
        std::move(id),      std::move(world),   modplatform::requested_source(std::move(source)),
        std::move(project), std::move(version), op_key};
    // Refused names register nothing and start no work.
    if (auto checked = vexora::check_datapack_install(services.state.core, request); !checked)
        return std::unexpected(checked.error().message());
    auto flag = std::make_shared<OperationFlag>(services.state.cancel_flags, std::move(op_key));
    return [core = services.state.core, events = &services.events, flag,
            request = std::move(request)]() -> CommandResult {
        return flag->run([&](const runtime::StopToken& cancelled) {
            return answer(vexora::install_datapack_task(
                core, platform::load_endpoints(core.data_dir), request, cancelled,
                content_progress_events(*events)));
        });
    };
}

CommandResult set_datapack_enabled_command(const Args& args, Services& services) {
    auto read = args.read(key<std::string>("instanceId"), key<std::string>("world"),
                          key<std::string>("filename"), key<bool>("enabled"));
    if (!read) return fail(read.error());
    auto& [id, world, filename, enabled] = *read;
    return answer(
        vexora::set_datapack_enabled(services.state.core.data_dir, id, world, filename, enabled));
}

CommandResult remove_datapack_command(const Args& args, Services& services) {
    auto read = args.read(key<std::string>("instanceId"), key<std::string>("world"),
                          key<std::string>("filename"));
    if (!read) return fail(read.error());
    auto& [id, world, filename] = *read;
    return answer(vexora::remove_datapack(services.state.core, id, world, filename));
}

}  // namespace app
