/*
 * Ties requests to their code through an argument struct, a json table that maps it, a handler and
 * a command object that wraps the handler. The handler's return type goes with the command type:
 * Answer with SyncCommand, Deferred with AsyncCommand and DeferredJob with CancellableCommand.
 * Several handlers unpack their struct by position, so the order of members is part of the
 * contract between this header and the handlers. The json tables use member pointers and do not
 * depend on that order.
 */
#pragma once
// The worlds of an instance and what belongs to them: the world list, icons and deletion,
// backups and exports, datapacks, stars, screenshots and the server list.

#include "app/frame/command.hpp"
#include "vexora-core/server_list/server_list.hpp"
#include "vexora-core/world/datapacks.hpp"
#include "vexora-core/world/screenshots.hpp"
#include "vexora-core/world/world_backups.hpp"
#include "vexora-core/world/worlds.hpp"

namespace app {

// world_icon_handler unpacks this as id, then folder. Both are strings, so a changed order would
// still compile and would ask for the wrong world.
struct WorldIconArgs {
    std::string instance_id;
    std::string folder;
};

// Same layout as WorldIconArgs, but here swapping the two strings would hand the wrong names to a
// deletion.
struct DeleteWorldArgs {
    std::string instance_id;
    std::string folder;
};

// The member is `world` here but `folder` in the icon and deletion requests. The json keys differ
// in the same way, so one request body does not fit both.
struct BackupWorldArgs {
    std::string instance_id;
    std::string world;
};

struct ExportWorldArgs {
    std::string instance_id;
    std::string world;
};

// Carries no wanted state, unlike SetDatapackEnabledArgs: the request names what to toggle and the
// handler answers a bool. The three strings are unpacked by position as id, kind and star_key.
struct ToggleStarArgs {
    std::string instance_id;
    std::string kind;
    std::string key;
};

// Unpacked by position as id, then name; both are strings, so the compiler would not notice a
// swap.
struct DeleteScreenshotArgs {
    std::string instance_id;
    std::string name;
};

struct ListDatapacksArgs {
    std::string instance_id;
    std::string world;
};

// The last two members are the ones a request may leave out. As std::optional they keep a missing
// value distinct from an empty string.
struct InstallDatapackArgs {
    std::string instance_id;
    std::string world;
    std::string source;
    std::string project_id;
    std::optional<std::string> version_id;
    std::optional<std::string> operation_id;
};

// Gives the state wanted rather than a flip, so repeating the request asks for the same result.
struct SetDatapackEnabledArgs {
    std::string instance_id;
    std::string world;
    std::string filename;
    // Has no default, so it must be filled from the request before it is read.
    bool enabled;
};

struct RemoveDatapackArgs {
    std::string instance_id;
    std::string world;
    std::string filename;
};

// The servers travel as one vector; there is no field for adding or removing a single entry.
struct SaveServersArgs {
    std::string instance_id;
    std::vector<vexora::ServerEntry> servers;
};

// A listed server by its name and address (what the row shows), not by its place in the file:
// the game may rewrite the file between the list and the row's request.
struct ServerIconArgs {
    std::string instance_id;
    std::string name;
    std::string ip;
};

Deferred<std::vector<vexora::WorldEntry>> list_worlds_handler(const InstanceArgs& args,
                                                              Services& services);
// `inline` makes this one object across the source files that include the header, so defining it
// here breaks no linking rule.
inline constexpr AsyncCommand list_worlds_command{list_worlds_handler};
Answer<std::optional<std::string>> world_icon_handler(const WorldIconArgs& args,
                                                      Services& services);
// Synchronous: the icon is fetched within the call, with no work left for later.
inline constexpr SyncCommand world_icon_command{world_icon_handler};
Answer<void> delete_world_handler(const DeleteWorldArgs& args, Services& services);
// The deletion has succeeded or failed by the time the handler returns.
inline constexpr SyncCommand delete_world_command{delete_world_handler};

Deferred<std::string> backup_world_handler(const BackupWorldArgs& args, Services& services);
// Calling the handler makes no backup yet; it returns the work that will make one.
inline constexpr AsyncCommand backup_world_command{backup_world_handler};
Deferred<std::vector<vexora::WorldBackupEntry>> list_world_backups_handler(const InstanceArgs& args,
                                                                           Services& services);
inline constexpr AsyncCommand list_world_backups_command{list_world_backups_handler};
Deferred<std::string> export_world_handler(const ExportWorldArgs& args, Services& services);
inline constexpr AsyncCommand export_world_command{export_world_handler};
Answer<bool> toggle_star_handler(const ToggleStarArgs& args, Services& services);
// Like the screenshot handlers below, this one is finished when it returns, so its time is spent
// in the caller.
inline constexpr SyncCommand toggle_star_command{toggle_star_handler};
Answer<std::vector<vexora::ScreenshotEntry>> list_screenshots_handler(const NoArgs& args,
                                                                      Services& services);
inline constexpr SyncCommand list_screenshots_command{list_screenshots_handler};
Answer<void> delete_screenshot_handler(const DeleteScreenshotArgs& args, Services& services);
inline constexpr SyncCommand delete_screenshot_command{delete_screenshot_handler};

Deferred<std::vector<vexora::DatapackEntry>> list_datapacks_handler(const ListDatapacksArgs& args,
                                                                    Services& services);
inline constexpr AsyncCommand list_datapacks_command{list_datapacks_handler};
DeferredJob<std::string> install_datapack_handler(const InstallDatapackArgs& args,
                                                  Services& services);
// The one cancellable command in this header, matching the one handler that returns a DeferredJob.
inline constexpr CancellableCommand install_datapack_command{install_datapack_handler};
Answer<void> set_datapack_enabled_handler(const SetDatapackEnabledArgs& args, Services& services);
inline constexpr SyncCommand set_datapack_enabled_command{set_datapack_enabled_handler};
Answer<void> remove_datapack_handler(const RemoveDatapackArgs& args, Services& services);
inline constexpr SyncCommand remove_datapack_command{remove_datapack_handler};

Deferred<std::vector<vexora::ServerEntry>> list_servers_handler(const InstanceArgs& args,
                                                                Services& services);
inline constexpr AsyncCommand list_servers_command{list_servers_handler};
// `instanceId`, `name`, `ip`: the icon text that servers.dat holds for that listed server, or
// null when it has none; a server not listed fails (`load_server_icon`).
Deferred<std::optional<std::string>> server_icon_handler(const ServerIconArgs& args,
                                                         Services& services);
inline constexpr AsyncCommand server_icon_command{server_icon_handler};
Answer<void> save_servers_handler(const SaveServersArgs& args, Services& services);
inline constexpr SyncCommand save_servers_command{save_servers_handler};

}  // namespace app

// The strings are the keys used in the request and the member pointers say which member each
// belongs to: `instanceId` goes with instance_id. Renaming a member leaves the request unchanged,
// while changing a string changes what the front end has to send.
template <>
struct json::Record<app::ServerIconArgs> {
    static constexpr auto fields = std::tuple{
        json::field("instanceId", &app::ServerIconArgs::instance_id, json::Presence::Required),
        json::field("name", &app::ServerIconArgs::name, json::Presence::Required),
        json::field("ip", &app::ServerIconArgs::ip, json::Presence::Required)};
};

template <>
struct json::Record<app::WorldIconArgs> {
    static constexpr auto fields = std::tuple{
        json::field("instanceId", &app::WorldIconArgs::instance_id, json::Presence::Required),
        json::field("folder", &app::WorldIconArgs::folder, json::Presence::Required)};
};

template <>
struct json::Record<app::DeleteWorldArgs> {
    static constexpr auto fields = std::tuple{
        json::field("instanceId", &app::DeleteWorldArgs::instance_id, json::Presence::Required),
        json::field("folder", &app::DeleteWorldArgs::folder, json::Presence::Required)};
};

// For example, a request with instanceId "a" and world "b" reaches backup_world_handler as id =
// "a" and world = "b".
template <>
struct json::Record<app::BackupWorldArgs> {
    static constexpr auto fields = std::tuple{
        json::field("instanceId", &app::BackupWorldArgs::instance_id, json::Presence::Required),
        json::field("world", &app::BackupWorldArgs::world, json::Presence::Required)};
};

template <>
struct json::Record<app::ExportWorldArgs> {
    static constexpr auto fields = std::tuple{
        json::field("instanceId", &app::ExportWorldArgs::instance_id, json::Presence::Required),
        json::field("world", &app::ExportWorldArgs::world, json::Presence::Required)};
};

// The value sent as `key` is the one toggle_star_handler binds under the name star_key.
template <>
struct json::Record<app::ToggleStarArgs> {
    static constexpr auto fields = std::tuple{
        json::field("instanceId", &app::ToggleStarArgs::instance_id, json::Presence::Required),
        json::field("kind", &app::ToggleStarArgs::kind, json::Presence::Required),
        json::field("key", &app::ToggleStarArgs::key, json::Presence::Required)};
};

template <>
struct json::Record<app::DeleteScreenshotArgs> {
    static constexpr auto fields =
        std::tuple{json::field("instanceId", &app::DeleteScreenshotArgs::instance_id,
                               json::Presence::Required),
                   json::field("name", &app::DeleteScreenshotArgs::name, json::Presence::Required)};
};

template <>
struct json::Record<app::ListDatapacksArgs> {
    static constexpr auto fields = std::tuple{
        json::field("instanceId", &app::ListDatapacksArgs::instance_id, json::Presence::Required),
        json::field("world", &app::ListDatapacksArgs::world, json::Presence::Required)};
};

// Optional presence goes together with a std::optional member: versionId and operationId have
// both, while the four Required fields are plain strings that could not show a missing value.
template <>
struct json::Record<app::InstallDatapackArgs> {
    static constexpr auto fields = std::tuple{
        json::field("instanceId", &app::InstallDatapackArgs::instance_id, json::Presence::Required),
        json::field("world", &app::InstallDatapackArgs::world, json::Presence::Required),
        json::field("source", &app::InstallDatapackArgs::source, json::Presence::Required),
        json::field("projectId", &app::InstallDatapackArgs::project_id, json::Presence::Required),
        json::field("versionId", &app::InstallDatapackArgs::version_id, json::Presence::Optional),
        json::field("operationId", &app::InstallDatapackArgs::operation_id,
                    json::Presence::Optional)};
};

// `enabled` is Required, so a request to disable has to send false rather than leave the field
// out.
template <>
struct json::Record<app::SetDatapackEnabledArgs> {
    static constexpr auto fields = std::tuple{
        json::field("instanceId", &app::SetDatapackEnabledArgs::instance_id,
                    json::Presence::Required),
        json::field("world", &app::SetDatapackEnabledArgs::world, json::Presence::Required),
        json::field("filename", &app::SetDatapackEnabledArgs::filename, json::Presence::Required),
        json::field("enabled", &app::SetDatapackEnabledArgs::enabled, json::Presence::Required)};
};

template <>
struct json::Record<app::RemoveDatapackArgs> {
    static constexpr auto fields = std::tuple{
        json::field("instanceId", &app::RemoveDatapackArgs::instance_id, json::Presence::Required),
        json::field("world", &app::RemoveDatapackArgs::world, json::Presence::Required),
        json::field("filename", &app::RemoveDatapackArgs::filename, json::Presence::Required)};
};

// `servers` is Required too, so a list without entries has to be sent as an empty one.
template <>
struct json::Record<app::SaveServersArgs> {
    static constexpr auto fields = std::tuple{
        json::field("instanceId", &app::SaveServersArgs::instance_id, json::Presence::Required),
        json::field("servers", &app::SaveServersArgs::servers, json::Presence::Required)};
};
