/*
 * Ties the JSON shapes of the global-files requests to the handlers that serve them. A request is
 * read into an argument struct through its `json::Record`, and the command object holds the
 * handler that takes the struct. Handlers returning `Deferred` are wrapped in `AsyncCommand` and
 * those returning `Answer` in `SyncCommand`, so a change of return type needs a change of wrapper
 * too.
 */
#pragma once
// Global files: the profile commands and the sync of one instance (asynchronous), and the
// queries and shell commands of the global-files screen (synchronous).

#include "app/frame/command.hpp"
#include "vexora-core/export_setup/export_tree.hpp"
#include "vexora-core/global_files/global_files_config.hpp"
#include "vexora-core/global_files/global_files_queries.hpp"
#include "vexora-core/global_files/sync_result.hpp"

namespace app {

// The handler unpacks this by position, the profile first and then the source id, so the order of
// the members is part of the contract.
struct SaveGlobalFilesProfileArgs {
    vexora::GlobalFileProfile profile;
    std::string source_instance_id;
};

struct DeleteGlobalFilesProfileArgs {
    std::string profile_id;
};

// Unpacked by position as id, enabled, profile: a new member breaks the handler's binding until it
// is named there too.
struct SetInstanceGlobalFilesArgs {
    std::string instance_id;
    bool enabled;
    // Empty when the request leaves `profileId` out; the handler passes that on instead of
    // choosing a profile.
    std::optional<std::string> profile_id;
};

Deferred<vexora::GlobalFilesSyncResult> sync_global_files_handler(const InstanceArgs& args,
                                                                  Services& services);
inline constexpr AsyncCommand sync_global_files_command{sync_global_files_handler};
Deferred<vexora::GlobalFilesSyncResult> save_global_files_profile_handler(
    const SaveGlobalFilesProfileArgs& args, Services& services);
inline constexpr AsyncCommand save_global_files_profile_command{save_global_files_profile_handler};
Deferred<vexora::GlobalFilesSyncResult> delete_global_files_profile_handler(
    const DeleteGlobalFilesProfileArgs& args, Services& services);
inline constexpr AsyncCommand delete_global_files_profile_command{
    delete_global_files_profile_handler};
Deferred<vexora::GlobalFilesSyncResult> set_instance_global_files_handler(
    const SetInstanceGlobalFilesArgs& args, Services& services);
inline constexpr AsyncCommand set_instance_global_files_command{set_instance_global_files_handler};

Answer<vexora::GlobalFilesConfig> global_files_config_handler(const NoArgs& args,
                                                              Services& services);
inline constexpr SyncCommand global_files_config_command{global_files_config_handler};
Answer<vexora::SymlinkSupport> global_files_symlink_support_handler(const NoArgs& args,
                                                                    Services& services);
inline constexpr SyncCommand global_files_symlink_support_command{
    global_files_symlink_support_handler};
Answer<void> open_windows_developer_settings_handler(const NoArgs& args, Services& services);
inline constexpr SyncCommand open_windows_developer_settings_command{
    open_windows_developer_settings_handler};
// Takes an instance id, unlike the other queries here, as the tree is built for one instance.
Answer<std::vector<vexora::FileTreeNode>> global_files_tree_handler(const InstanceArgs& args,
                                                                    Services& services);
inline constexpr SyncCommand global_files_tree_command{global_files_tree_handler};
Answer<void> open_global_files_folder_handler(const NoArgs& args, Services& services);
inline constexpr SyncCommand open_global_files_folder_command{open_global_files_folder_handler};
Answer<void> reveal_global_files_config_handler(const NoArgs& args, Services& services);
inline constexpr SyncCommand reveal_global_files_config_command{reveal_global_files_config_handler};

}  // namespace app

// Specialised outside `app`, since a template of `json` can be specialised only from a namespace
// that encloses it. Members are bound by pointer, so the JSON names may differ from the C++ ones:
// `sourceInstanceId` fills `source_instance_id`.
template <>
struct json::Record<app::SaveGlobalFilesProfileArgs> {
    static constexpr auto fields = std::tuple{
        json::field("profile", &app::SaveGlobalFilesProfileArgs::profile, json::Presence::Required),
        json::field("sourceInstanceId", &app::SaveGlobalFilesProfileArgs::source_instance_id,
                    json::Presence::Required)};
};

template <>
struct json::Record<app::DeleteGlobalFilesProfileArgs> {
    static constexpr auto fields = std::tuple{json::field(
        "profileId", &app::DeleteGlobalFilesProfileArgs::profile_id, json::Presence::Required)};
};

template <>
struct json::Record<app::SetInstanceGlobalFilesArgs> {
    // `enabled` is Required, so on and off are both stated outright; only `profileId` may be
    // missing.
    static constexpr auto fields = std::tuple{
        json::field("instanceId", &app::SetInstanceGlobalFilesArgs::instance_id,
                    json::Presence::Required),
        json::field("enabled", &app::SetInstanceGlobalFilesArgs::enabled, json::Presence::Required),
        json::field("profileId", &app::SetInstanceGlobalFilesArgs::profile_id,
                    json::Presence::Optional)};
};
