/*
 * Declares four synchronous commands: two read and save the stored settings, and two answer
 * defaults without using arguments or services. The save takes one whole LauncherSettings, whose
 * `discord_rpc` also decides whether the presence is started or cleared.
 */
#pragma once
// The commands through which the front end reads and changes the launcher's settings.

#include "app/frame/command.hpp"
#include "vexora-core/settings/settings.hpp"

namespace app {

struct SaveSettingsArgs {
    vexora::LauncherSettings settings;
};

Answer<vexora::LauncherSettings> get_settings_handler(const NoArgs& args, Services& services);
inline constexpr SyncCommand get_settings_command{get_settings_handler};
// Can fail in storing the settings or, once they are stored, in starting the presence work.
Answer<void> save_settings_handler(const SaveSettingsArgs& args, Services& services);
inline constexpr SyncCommand save_settings_command{save_settings_handler};
Answer<vexora::LauncherSettings> default_settings_handler(const NoArgs& args, Services& services);
inline constexpr SyncCommand default_settings_command{default_settings_handler};
// An empty answer is a valid outcome, not an error, so the caller must handle a missing folder.
Answer<std::optional<std::string>> default_download_dir_handler(const NoArgs& args,
                                                                Services& services);
inline constexpr SyncCommand default_download_dir_command{default_download_dir_handler};

}  // namespace app

// The settings travel nested under one `settings` key, not as top-level fields.
template <>
struct json::Record<app::SaveSettingsArgs> {
    static constexpr auto fields = std::tuple{
        json::field("settings", &app::SaveSettingsArgs::settings, json::Presence::Required)};
};
