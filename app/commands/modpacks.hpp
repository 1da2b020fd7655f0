#pragma once
// The modpack jobs of the front end: installs into new instances, and the sync, repair, reinstall
// and update of an instance's pack, each on a thread of its own that reports through events; the
// modpack lock.

#include "app/frame/command.hpp"

namespace app {

struct InstallModpackArgs {
    std::string source;
    std::string project_id;
    std::string version_id;
    std::string name;
    std::optional<std::vector<std::string>> optional;
    std::optional<std::vector<std::pair<std::string, std::string>>> manual_mods;
};

struct InstallModpackFileArgs {
    std::string file_path;
    std::string source;
    std::string name;
    std::optional<std::vector<std::string>> optional;
    std::optional<std::vector<std::pair<std::string, std::string>>> manual_mods;
};

struct UpdateModpackArgs {
    std::string instance_id;
    std::optional<std::string> version_id;
};

struct SetModpackLockedArgs {
    std::string instance_id;
    bool locked;
};

Answer<void> install_modpack_handler(const InstallModpackArgs& args, Services& services);
inline constexpr SyncCommand install_modpack_command{install_modpack_handler};
Answer<void> install_modpack_file_handler(const InstallModpackFileArgs& args, Services& services);
inline constexpr SyncCommand install_modpack_file_command{install_modpack_file_handler};
Answer<void> update_modpack_handler(const UpdateModpackArgs& args, Services& services);
inline constexpr SyncCommand update_modpack_command{update_modpack_handler};
Answer<void> sync_modpack_handler(const InstanceArgs& args, Services& services);
inline constexpr SyncCommand sync_modpack_command{sync_modpack_handler};
Answer<void> repair_modpack_handler(const InstanceArgs& args, Services& services);
inline constexpr SyncCommand repair_modpack_command{repair_modpack_handler};
Answer<void> reinstall_modpack_handler(const InstanceArgs& args, Services& services);
inline constexpr SyncCommand reinstall_modpack_command{reinstall_modpack_handler};
Answer<void> set_modpack_locked_handler(const SetModpackLockedArgs& args, Services& services);
inline constexpr SyncCommand set_modpack_locked_command{set_modpack_locked_handler};

}  // namespace app

template <>
struct json::Record<app::InstallModpackArgs> {
    static constexpr auto fields = std::tuple{
        json::field("source", &app::InstallModpackArgs::source, json::Presence::Required),
        json::field("projectId", &app::InstallModpackArgs::project_id, json::Presence::Required),
        json::field("versionId", &app::InstallModpackArgs::version_id, json::Presence::Required),
        json::field("name", &app::InstallModpackArgs::name, json::Presence::Required),
        json::field("optional", &app::InstallModpackArgs::optional, json::Presence::Optional),
        json::field("manualMods", &app::InstallModpackArgs::manual_mods, json::Presence::Optional)};
};

template <>
struct json::Record<app::InstallModpackFileArgs> {
    static constexpr auto fields = std::tuple{
        json::field("filePath", &app::InstallModpackFileArgs::file_path, json::Presence::Required),
        json::field("source", &app::InstallModpackFileArgs::source, json::Presence::Required),
        json::field("name", &app::InstallModpackFileArgs::name, json::Presence::Required),
        json::field("optional", &app::InstallModpackFileArgs::optional, json::Presence::Optional),
        json::field("manualMods", &app::InstallModpackFileArgs::manual_mods,
                    json::Presence::Optional)};
};

template <>
struct json::Record<app::UpdateModpackArgs> {
    static constexpr auto fields = std::tuple{
        json::field("instanceId", &app::UpdateModpackArgs::instance_id, json::Presence::Required),
        json::field("versionId", &app::UpdateModpackArgs::version_id, json::Presence::Optional)};
};

template <>
struct json::Record<app::SetModpackLockedArgs> {
    static constexpr auto fields = std::tuple{
        json::field("instanceId", &app::SetModpackLockedArgs::instance_id,
                    json::Presence::Required),
        json::field("locked", &app::SetModpackLockedArgs::locked, json::Presence::Required)};
};
