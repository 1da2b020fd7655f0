#include "app/commands/instances.hpp"

#include "platform/endpoints.hpp"
#include "vexora-core/instance/branding.hpp"
#include "vexora-core/instance/context.hpp"
#include "vexora-core/instance/custom_instance.hpp"
#include "vexora-core/instance/game_log.hpp"
#include "vexora-core/instance/loader_reset.hpp"
#include "vexora-core/instance/maintenance.hpp"
#include "vexora-core/instance/store.hpp"
#include "vexora-core/settings/store.hpp"

namespace app {

namespace {

const vexora::path& data_dir(Services& services) { return services.state.core.data_dir; }

}  // namespace

CommandResult get_instances_command(const Args&, Services& services) {
    return answer(vexora::list_instances(data_dir(services)));
}

CommandResult get_instance_command(const Args& args, Services& services) {
    auto read = args.read(key<std::string>("id"));
    if (!read) return fail(read.error());
    auto& [id] = *read;
    return answer(vexora::load_instance(data_dir(services), id));
}

CommandResult update_instance_command(const Args& args, Services& services) {
    auto read = args.read(key<vexora::Instance>("instance"));
    if (!read) return fail(read.error());
    auto& [instance] = *read;
    return answer(vexora::save_instance(data_dir(services), instance));
}

CommandResult delete_instance_command(const Args& args, Services& services) {
    auto read = args.read(key<std::string>("instanceId"));
    if (!read) return fail(read.error());
    auto& [id] = *read;
    return answer(vexora::delete_instance_files(data_dir(services), id));
}

CommandResult set_active_instance_command(const Args& args, Services& services) {
    auto read = args.read(key<std::string>("instanceId"));
    if (!read) return fail(read.error());
    auto& [id] = *read;
    auto changed = vexora::modify_settings(
        services.state.core,
        [&](vexora::LauncherSettings& settings) { settings.selected_instance = id; });
    if (!changed) return fail(changed.error());
    return ok_null();
}

CommandResult import_instance_branding_command(const Args& args, Services& services) {
    auto read = args.read(key<std::string>("instanceId"), key<std::string>("kind"),
                          key<std::string>("srcPath"));
    if (!read) return fail(read.error());
    auto& [id, kind, src] = *read;
    return answer(vexora::import_instance_branding(data_dir(services), id, kind, src));
}

CommandResult read_log_command(const Args& args, Services& services) {
    auto read = args.read(key<std::string>("instanceId"), optional_key<std::int64_t>("since"));
    if (!read) return fail(read.error());
    auto& [id, since] = *read;
    return ok(vexora::read_log(data_dir(services), id, since));
}

CommandResult tail_log_command(const Args& args, Services& services) {
    auto read = args.read(key<std::string>("instanceId"), key<std::uint64_t>("offset"),
                          optional_key<std::int64_t>("since"));
    if (!read) return fail(read.error());
    auto& [id, offset, since] = *read;
    return ok(vexora::tail_log(data_dir(services), id, offset, since));
}

CommandResult reinstall_loader_command(const Args& args, Services& services) {
    auto read = args.read(key<std::string>("instanceId"));
    if (!read) return fail(read.error());
    auto& [id] = *read;
    return answer(
        vexora::reinstall_loader_files(vexora::instance_context(services.state.core, id)));
}

std::expected<BlockingWork, std::string> create_custom_instance_command(const Args& args,
                                                                        Services& services) {
    auto read = args.read(key<std::string>("name"), key<std::string>("minecraftVersion"),
                          key<std::string>("loader"), key<std::string>("loaderVersion"));
    if (!read) return std::unexpected(read.error());
    vexora::CoreContext core = services.state.core;
    return [core, values = std::move(*read)]() {
        const auto& [name, version, loader, loader_version] = values;
        return answer(vexora::create_custom_instance(core.data_dir,
                                                     platform::load_endpoints(core.data_dir), name,
                                                     version, loader, loader_version));
    };
}

std::expected<BlockingWork, std::string> uninstall_game_command(const Args& args,
                                                                Services& services) {
    auto read = args.read(key<std::string>("instanceId"));
    if (!read) return std::unexpected(read.error());
    auto& [id] = *read;
    // Nothing else would stop the deletion of a running game's files.
    bool running = services.state.running->with([&](const auto& set) { return set.count(id) > 0; });
    if (running) return std::unexpected(vexora::CoreError::already_running(id).message());
    vexora::CoreContext core = services.state.core;
    return [core, id = std::move(id)]() { return answer(vexora::uninstall_game_files(core, id)); };
}

std::expected<BlockingWork, std::string> set_integration_command(const Args& args,
                                                                 Services& services) {
    auto read = args.read(key<std::string>("instanceId"), key<std::string>("key"),
                          optional_key<bool>("value"));
    if (!read) return std::unexpected(read.error());
    vexora::CoreContext core = services.state.core;
    return [core, values = std::move(*read)]() {
        const auto& [id, name, value] = values;
        return answer(vexora::set_instance_integration(core, id, name, value));
    };
}

}  // namespace app
