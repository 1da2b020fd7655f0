#include "app/commands/settings.hpp"

#include "app/frame/presence.hpp"
#include "vexora-core/settings/store.hpp"

namespace app {

CommandResult get_settings_command(const Args&, Services& services) {
    auto settings = vexora::load_settings(services.state.core.data_dir);
    if (!settings) return fail(settings.error());
    return std::string(vexora::serialize_LauncherSettings(*settings));
}

CommandResult save_settings_command(const Args& args, Services& services) {
    auto read = args.read(key<vexora::LauncherSettings>("settings"));
    if (!read) return fail(read.error());
    auto& [settings] = *read;
    auto previous = vexora::load_settings(services.state.core.data_dir);
    bool was_on = previous ? previous->discord_rpc : true;
    if (auto stored = vexora::store_settings(services.state.core, settings); !stored)
        return fail(stored.error());
    if (settings.discord_rpc != was_on) {
        std::expected<void, std::string> started;
        if (settings.discord_rpc) {
            bool idle = services.state.running->with([](const auto& set) { return set.empty(); });
            if (idle) started = start_idle_presence(services.state, services.workers);
        } else {
            started = start_clear_presence(services.state, services.workers);
        }
        if (!started) return fail(started.error());
    }
    return ok_null();
}

CommandResult default_settings_command(const Args&, Services&) {
    return vexora::serialize_LauncherSettings(vexora::default_launcher_settings());
}

CommandResult default_download_dir_command(const Args&, Services&) {
    return ok(vexora::downloads_folder());
}

}  // namespace app
