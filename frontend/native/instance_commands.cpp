#include "native/instance_commands.hpp"

#include "native/presence.hpp"
#include "vexora-core/branding.hpp"
#include "vexora-core/custom_instance.hpp"
#include "vexora-core/game_log.hpp"
#include "vexora-core/instance_maintenance.hpp"
#include "vexora-core/instance_store.hpp"
#include "vexora-core/settings_store.hpp"

namespace native {

namespace {

const vexora::path& data_dir(Services& services) { return services.state.core.data_dir; }

template <class T>
CommandResult answer(const vexora::CoreResult<T>& r) {
    if (!r) return fail(r.error());
    return ok(*r);
}

CommandResult answer(const vexora::CoreResult<void>& r) {
    if (!r) return fail(r.error());
    return ok_null();
}

}  // namespace

CommandResult get_instances_command(const Args&, Services& services) {
    return answer(vexora::list_instances(data_dir(services)));
}

CommandResult get_instance_command(const Args& args, Services& services) {
    auto id = args.required<std::string>("id");
    if (!id) return fail(id.error());
    return answer(vexora::load_instance(data_dir(services), *id));
}

CommandResult update_instance_command(const Args& args, Services& services) {
    auto instance = args.required<vexora::Instance>("instance");
    if (!instance) return fail(instance.error());
    return answer(vexora::save_instance(data_dir(services), *instance));
}

CommandResult delete_instance_command(const Args& args, Services& services) {
    auto id = args.required<std::string>("instanceId");
    if (!id) return fail(id.error());
    return answer(vexora::delete_instance_files(data_dir(services), *id));
}

CommandResult set_active_instance_command(const Args& args, Services& services) {
    auto id = args.required<std::string>("instanceId");
    if (!id) return fail(id.error());
    auto settings = vexora::load_settings(data_dir(services));
    if (!settings) return fail(settings.error());
    settings->selected_instance = *id;
    return answer(vexora::store_settings(data_dir(services), *settings));
}

CommandResult import_instance_branding_command(const Args& args, Services& services) {
    auto id = args.required<std::string>("instanceId");
    if (!id) return fail(id.error());
    auto kind = args.required<std::string>("kind");
    if (!kind) return fail(kind.error());
    auto src = args.required<std::string>("srcPath");
    if (!src) return fail(src.error());
    return answer(vexora::import_instance_branding(data_dir(services), *id, *kind, *src));
}

CommandResult read_log_command(const Args& args, Services& services) {
    auto id = args.required<std::string>("instanceId");
    if (!id) return fail(id.error());
    return ok(vexora::read_log(data_dir(services), *id));
}

CommandResult tail_log_command(const Args& args, Services& services) {
    auto id = args.required<std::string>("instanceId");
    if (!id) return fail(id.error());
    auto offset = args.required<std::uint64_t>("offset");
    if (!offset) return fail(offset.error());
    return ok(vexora::tail_log(data_dir(services), *id, *offset));
}

std::expected<BlockingWork, std::string> create_custom_instance_command(const Args& args, Services& services) {
    std::string values[4];
    const char* keys[4] = {"name", "minecraftVersion", "loader", "loaderVersion"};
    for (int i = 0; i < 4; ++i) {
        auto v = args.required<std::string>(keys[i]);
        if (!v) return std::unexpected(v.error());
        values[i] = std::move(*v);
    }
    vexora::CoreContext core = services.state.core;
    return [core, name = values[0], version = values[1], loader = values[2], loader_version = values[3]]() {
        return answer(vexora::create_custom_instance(core.data_dir, name, version, loader, loader_version));
    };
}

std::expected<BlockingWork, std::string> uninstall_game_command(const Args& args, Services& services) {
    auto id = args.required<std::string>("instanceId");
    if (!id) return std::unexpected(id.error());
    // Nothing else would stop the deletion of a running game's files.
    bool running = services.state.running->with([&](const auto& set) { return set.count(*id) > 0; });
    if (running) return std::unexpected(vexora::CoreError::already_running(*id).message());
    vexora::CoreContext core = services.state.core;
    return [core, id = *id]() { return answer(vexora::uninstall_game_files(core, id)); };
}

std::expected<BlockingWork, std::string> set_integration_command(const Args& args, Services& services) {
    auto id = args.required<std::string>("instanceId");
    if (!id) return std::unexpected(id.error());
    auto key = args.required<std::string>("key");
    if (!key) return std::unexpected(key.error());
    auto value = args.optional<bool>("value");
    if (!value) return std::unexpected(value.error());
    vexora::CoreContext core = services.state.core;
    return [core, id = *id, key = *key, value = *value]() {
        return answer(vexora::set_instance_integration(core, id, key, value));
    };
}

CommandResult get_settings_command(const Args&, Services& services) {
    auto settings = vexora::load_settings(data_dir(services));
    if (!settings) return fail(settings.error());
    return std::string(vexora::serialize_LauncherSettings(*settings));
}

CommandResult save_settings_command(const Args& args, Services& services) {
    auto settings = args.required<vexora::LauncherSettings>("settings");
    if (!settings) return fail(settings.error());
    auto previous = vexora::load_settings(data_dir(services));
    bool was_on = previous ? previous->discord_rpc : true;
    if (auto stored = vexora::store_settings(data_dir(services), *settings); !stored) return fail(stored.error());
    if (settings->discord_rpc != was_on) {
        if (settings->discord_rpc) {
            bool idle = services.state.running->with([](const auto& set) { return set.empty(); });
            if (idle) start_idle_presence(services.state);
        } else {
            start_clear_presence(services.state);
        }
    }
    return ok_null();
}

CommandResult default_settings_command(const Args&, Services&) {
    return vexora::serialize_LauncherSettings(vexora::default_launcher_settings());
}

CommandResult default_download_dir_command(const Args&, Services&) { return ok(vexora::downloads_folder()); }

}  // namespace native
