/*
 * Defines the argument structs of the instance requests, their JSON descriptions and the command
 * objects. A request is decoded into its struct through the `json::Record`, then handed with the
 * services to the handler that the command wraps. Most handlers that take these structs unpack
 * them with structured bindings, which go by position and not by name, so the order of the members
 * here must match the order of the names there. Several requests that carry just an instance id
 * share `InstanceArgs`.
 */
#pragma once
// The commands through which the front end reads and changes instances.

#include "app/frame/command.hpp"
#include "vexora-core/instance/game_log.hpp"
#include "vexora-core/instance/instance.hpp"

namespace app {

struct GetInstanceArgs {
    std::string id;
};

// Carries the entire instance, as the handler saves it as received and merges nothing itself.
struct UpdateInstanceArgs {
    vexora::Instance instance;
};

// Three strings in a row: swapping two of them still compiles and would, for example, send the
// source path as the kind.
struct ImportInstanceBrandingArgs {
    std::string instance_id;
    std::string kind;
    std::string src_path;
};

struct ReadLogArgs {
    std::string instance_id;
    // Empty if the request gives none; it is passed on as it is, with no default filled in here.
    std::optional<std::int64_t> since;
};

struct TailLogArgs {
    std::string instance_id;
    // Not optional, so the front end states its offset in every request; the handler keeps none
    // between calls.
    std::uint64_t offset;
    std::optional<std::int64_t> since;
    std::optional<std::uint64_t> lines;  // only the last this many lines of what is new
};

// Four strings unpacked by position as name, game version, loader, loader version. With `loader`
// and `loader_version` exchanged, the code would still build and pass the version where the loader
// belongs.
struct CreateCustomInstanceArgs {
    std::string name;
    std::string minecraft_version;
    std::string loader;
    std::string loader_version;
};

struct SetIntegrationArgs {
    std::string instance_id;
    std::string key;
    // Three states: true, false and empty. Reading it with a default of false would merge the last
    // two.
    std::optional<bool> value;
};

Answer<std::vector<vexora::Instance>> get_instances_handler(const NoArgs& args, Services& services);
inline constexpr SyncCommand get_instances_command{get_instances_handler};
Answer<vexora::Instance> get_instance_handler(const GetInstanceArgs& args, Services& services);
inline constexpr SyncCommand get_instance_command{get_instance_handler};
Answer<void> update_instance_handler(const UpdateInstanceArgs& args, Services& services);
inline constexpr SyncCommand update_instance_command{update_instance_handler};
Answer<void> delete_instance_handler(const InstanceArgs& args, Services& services);
inline constexpr SyncCommand delete_instance_command{delete_instance_handler};
Answer<void> set_active_instance_handler(const InstanceArgs& args, Services& services);
inline constexpr SyncCommand set_active_instance_command{set_active_instance_handler};
Answer<std::string> import_instance_branding_handler(const ImportInstanceBrandingArgs& args,
                                                     Services& services);
inline constexpr SyncCommand import_instance_branding_command{import_instance_branding_handler};
Answer<std::string> read_log_handler(const ReadLogArgs& args, Services& services);
inline constexpr SyncCommand read_log_command{read_log_handler};
Answer<vexora::LogTail> tail_log_handler(const TailLogArgs& args, Services& services);
inline constexpr SyncCommand tail_log_command{tail_log_handler};
Answer<void> reinstall_loader_handler(const InstanceArgs& args, Services& services);
inline constexpr SyncCommand reinstall_loader_command{reinstall_loader_handler};
Deferred<vexora::Instance> create_custom_instance_handler(const CreateCustomInstanceArgs& args,
                                                          Services& services);
inline constexpr AsyncCommand create_custom_instance_command{create_custom_instance_handler};
// Can answer with an error at once, before anything is deferred, when the game is running.
Deferred<void> uninstall_game_handler(const InstanceArgs& args, Services& services);
inline constexpr AsyncCommand uninstall_game_command{uninstall_game_handler};
Deferred<void> set_integration_handler(const SetIntegrationArgs& args, Services& services);
inline constexpr AsyncCommand set_integration_command{set_integration_handler};

}  // namespace app

template <>
struct json::Record<app::GetInstanceArgs> {
    // The key is plain `id` here, not `instanceId` as in the log, branding and integration
    // requests.
    static constexpr auto fields =
        std::tuple{json::field("id", &app::GetInstanceArgs::id, json::Presence::Required)};
};

template <>
struct json::Record<app::UpdateInstanceArgs> {
    static constexpr auto fields = std::tuple{
        json::field("instance", &app::UpdateInstanceArgs::instance, json::Presence::Required)};
};

template <>
struct json::Record<app::ImportInstanceBrandingArgs> {
    static constexpr auto fields = std::tuple{
        json::field("instanceId", &app::ImportInstanceBrandingArgs::instance_id,
                    json::Presence::Required),
        json::field("kind", &app::ImportInstanceBrandingArgs::kind, json::Presence::Required),
        json::field("srcPath", &app::ImportInstanceBrandingArgs::src_path,
                    json::Presence::Required)};
};

template <>
struct json::Record<app::ReadLogArgs> {
    static constexpr auto fields = std::tuple{
        json::field("instanceId", &app::ReadLogArgs::instance_id, json::Presence::Required),
        json::field("since", &app::ReadLogArgs::since, json::Presence::Optional)};
};

template <>
struct json::Record<app::TailLogArgs> {
    // `offset` is Required while `since` and `lines` may be left out, matching the optional
    // members.
    static constexpr auto fields = std::tuple{
        json::field("instanceId", &app::TailLogArgs::instance_id, json::Presence::Required),
        json::field("offset", &app::TailLogArgs::offset, json::Presence::Required),
        json::field("since", &app::TailLogArgs::since, json::Presence::Optional),
        json::field("lines", &app::TailLogArgs::lines, json::Presence::Optional)};
};

template <>
struct json::Record<app::CreateCustomInstanceArgs> {
    // Bound by member pointer, so the order of these entries does not decide which member gets
    // which value, unlike the order in the handler's binding.
    static constexpr auto fields = std::tuple{
        json::field("name", &app::CreateCustomInstanceArgs::name, json::Presence::Required),
        json::field("minecraftVersion", &app::CreateCustomInstanceArgs::minecraft_version,
                    json::Presence::Required),
        json::field("loader", &app::CreateCustomInstanceArgs::loader, json::Presence::Required),
        json::field("loaderVersion", &app::CreateCustomInstanceArgs::loader_version,
                    json::Presence::Required)};
};

template <>
struct json::Record<app::SetIntegrationArgs> {
    // A request without `value` is valid and leaves the member empty.
    static constexpr auto fields = std::tuple{
        json::field("instanceId", &app::SetIntegrationArgs::instance_id, json::Presence::Required),
        json::field("key", &app::SetIntegrationArgs::key, json::Presence::Required),
        json::field("value", &app::SetIntegrationArgs::value, json::Presence::Optional)};
};
