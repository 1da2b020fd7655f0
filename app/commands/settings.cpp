/*
 * Loads and stores the launcher settings under the core's data folder and hands out the defaults.
 * Saving also starts or clears the Discord presence when `discord_rpc` changes.
 */
#include "app/commands/settings.hpp"

#include "app/frame/presence.hpp"
#include "vexora-core/settings/store.hpp"

namespace app {

Answer<vexora::LauncherSettings> get_settings_handler(const NoArgs&, Services& services) {
    auto settings = vexora::load_settings(services.state.core.data_dir);
    return answer(std::move(settings));
}

Answer<void> save_settings_handler(const SaveSettingsArgs& args, Services& services) {
    const auto& [settings] = args;
    // Must be read before the store below replaces it. If it can't be loaded, the presence counts
    // as having been on: saving it off then clears it, and saving it on starts nothing.
    auto previous = vexora::load_settings(services.state.core.data_dir);
    bool was_on = previous ? previous->discord_rpc : true;
    if (auto stored = vexora::store_settings(services.state.core, settings); !stored)
        return fail(stored.error());
    if (settings.discord_rpc != was_on) {
        std::expected<void, std::string> started;
        if (settings.discord_rpc) {
            // A running set that isn't empty leaves the presence alone; `started` then keeps its
            // default value, which is success.
            bool idle = services.state.running->with([](const auto& set) { return set.empty(); });
            if (idle) started = start_idle_presence(services.state, services.workers);
        } else {
            started = start_clear_presence(services.state, services.workers);
        }
        // The settings are already stored by now, so this error reports the presence step alone.
        if (!started) return fail(started.error());
    }
    return {};
}

Answer<vexora::LauncherSettings> default_settings_handler(const NoArgs&, Services&) {
    return vexora::default_launcher_settings();
}

Answer<std::optional<std::string>> default_download_dir_handler(const NoArgs&, Services&) {
    return vexora::downloads_folder();
}

}  // namespace app
