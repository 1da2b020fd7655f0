#pragma once
// The content commands of an instance: listing, switching and removal, installs, updates and
// browsing the platforms.

#include "app/frame/command.hpp"
#include "modplatform/records/platform_records.hpp"
#include "runtime/progress.hpp"
#include "vexora-core/content/content_install.hpp"
#include "vexora-core/content/installed_content.hpp"
#include "vexora-core/content/project_detail.hpp"

namespace app {

struct SetContentEnabledArgs {
    std::string instance_id;
    std::string path;
    bool enabled;
};

struct RemoveContentArgs {
    std::string instance_id;
    std::string path;
};

struct InstallContentArgs {
    std::string instance_id;
    std::string project_id;
    std::string project_type;
    std::string source;
    modplatform::SearchFilters filters;
    std::optional<std::string> operation_id;
};

struct InstallContentVersionArgs {
    std::string instance_id;
    std::string project_id;
    std::string version_id;
    std::string project_type;
    std::string source;
    modplatform::SearchFilters filters;
    std::optional<std::string> operation_id;
};

struct UpdateSelectedContentArgs {
    std::string instance_id;
    std::vector<std::string> keys;
};

struct SearchContentArgs {
    std::string instance_id;
    std::string query;
    std::string project_type;
    std::string source;
    modplatform::SearchFilters filters;
    std::uint32_t offset;
};

struct ContentFilterOptionsArgs {
    std::string instance_id;
    std::string project_type;
    std::string source;
};

struct ContentVersionsArgs {
    std::string instance_id;
    std::string project_id;
    std::string project_type;
    std::string source;
    modplatform::SearchFilters filters;
};

struct ContentDetailArgs {
    std::string instance_id;
    std::string project_id;
    std::string source;
};

struct ContentChangelogArgs {
    std::string instance_id;
    std::string project_id;
    std::string version_id;
    std::string source;
};

struct ModInfoArgs {
    std::string instance_id;
    std::string source;
    std::string project_id;
    std::optional<std::string> version_id;
};

// An instance's content: its listing, and switching content off and on and removing it.
Deferred<std::vector<vexora::InstalledContent>> list_mods_handler(const InstanceArgs& args,
                                                                  Services& services);
inline constexpr AsyncCommand list_mods_command{list_mods_handler};
Answer<void> set_content_enabled_handler(const SetContentEnabledArgs& args, Services& services);
inline constexpr SyncCommand set_content_enabled_command{set_content_enabled_handler};
Answer<void> remove_content_handler(const RemoveContentArgs& args, Services& services);
inline constexpr SyncCommand remove_content_command{remove_content_handler};

// Installing a content project or a chosen version into an instance, with progress events.
// Each ContentProgress as content://progress; a failed emit is dropped.
runtime::ProgressSink<vexora::ContentProgress> content_progress_events(EventSink& events);
DeferredJob<vexora::InstallContentResult> install_content_handler(const InstallContentArgs& args,
                                                                  Services& services);
inline constexpr CancellableCommand install_content_command{install_content_handler};
DeferredJob<vexora::InstallContentResult> install_content_version_handler(
    const InstallContentVersionArgs& args, Services& services);
inline constexpr CancellableCommand install_content_version_command{
    install_content_version_handler};

// Updating the content the user installed.
Deferred<std::vector<std::string>> update_all_content_handler(const InstanceArgs& args,
                                                              Services& services);
inline constexpr AsyncCommand update_all_content_command{update_all_content_handler};
Deferred<std::vector<std::string>> update_selected_content_handler(
    const UpdateSelectedContentArgs& args, Services& services);
inline constexpr AsyncCommand update_selected_content_command{update_selected_content_handler};

// Finding content on Modrinth and CurseForge: search, filter options, versions, project details,
// changelogs and what is known of an installed file.
Deferred<std::vector<modplatform::SearchHit>> search_content_handler(const SearchContentArgs& args,
                                                                     Services& services);
inline constexpr AsyncCommand search_content_command{search_content_handler};
Deferred<modplatform::FilterOptions> content_filter_options_handler(
    const ContentFilterOptionsArgs& args, Services& services);
inline constexpr AsyncCommand content_filter_options_command{content_filter_options_handler};
Deferred<std::vector<modplatform::VersionSummary>> content_versions_handler(
    const ContentVersionsArgs& args, Services& services);
inline constexpr AsyncCommand content_versions_command{content_versions_handler};
Deferred<vexora::ProjectDetail> content_detail_handler(const ContentDetailArgs& args,
                                                       Services& services);
inline constexpr AsyncCommand content_detail_command{content_detail_handler};
Deferred<std::string> content_changelog_handler(const ContentChangelogArgs& args,
                                                Services& services);
inline constexpr AsyncCommand content_changelog_command{content_changelog_handler};
Deferred<vexora::ModInfo> mod_info_handler(const ModInfoArgs& args, Services& services);
inline constexpr AsyncCommand mod_info_command{mod_info_handler};

}  // namespace app

template <>
struct json::Record<app::SetContentEnabledArgs> {
    static constexpr auto fields = std::tuple{
        json::field("instanceId", &app::SetContentEnabledArgs::instance_id,
                    json::Presence::Required),
        json::field("path", &app::SetContentEnabledArgs::path, json::Presence::Required),
        json::field("enabled", &app::SetContentEnabledArgs::enabled, json::Presence::Required)};
};

template <>
struct json::Record<app::RemoveContentArgs> {
    static constexpr auto fields = std::tuple{
        json::field("instanceId", &app::RemoveContentArgs::instance_id, json::Presence::Required),
        json::field("path", &app::RemoveContentArgs::path, json::Presence::Required)};
};

template <>
struct json::Record<app::InstallContentArgs> {
    static constexpr auto fields = std::tuple{
        json::field("instanceId", &app::InstallContentArgs::instance_id, json::Presence::Required),
        json::field("projectId", &app::InstallContentArgs::project_id, json::Presence::Required),
        json::field("projectType", &app::InstallContentArgs::project_type,
                    json::Presence::Required),
        json::field("source", &app::InstallContentArgs::source, json::Presence::Required),
        json::field("filters", &app::InstallContentArgs::filters, json::Presence::Required),
        json::field("operationId", &app::InstallContentArgs::operation_id,
                    json::Presence::Optional)};
};

template <>
struct json::Record<app::InstallContentVersionArgs> {
    static constexpr auto fields = std::tuple{
        json::field("instanceId", &app::InstallContentVersionArgs::instance_id,
                    json::Presence::Required),
        json::field("projectId", &app::InstallContentVersionArgs::project_id,
                    json::Presence::Required),
        json::field("versionId", &app::InstallContentVersionArgs::version_id,
                    json::Presence::Required),
        json::field("projectType", &app::InstallContentVersionArgs::project_type,
                    json::Presence::Required),
        json::field("source", &app::InstallContentVersionArgs::source, json::Presence::Required),
        json::field("filters", &app::InstallContentVersionArgs::filters, json::Presence::Required),
        json::field("operationId", &app::InstallContentVersionArgs::operation_id,
                    json::Presence::Optional)};
};

template <>
struct json::Record<app::UpdateSelectedContentArgs> {
    static constexpr auto fields = std::tuple{
        json::field("instanceId", &app::UpdateSelectedContentArgs::instance_id,
                    json::Presence::Required),
        json::field("keys", &app::UpdateSelectedContentArgs::keys, json::Presence::Required)};
};

template <>
struct json::Record<app::SearchContentArgs> {
    static constexpr auto fields = std::tuple{
        json::field("instanceId", &app::SearchContentArgs::instance_id, json::Presence::Required),
        json::field("query", &app::SearchContentArgs::query, json::Presence::Required),
        json::field("projectType", &app::SearchContentArgs::project_type, json::Presence::Required),
        json::field("source", &app::SearchContentArgs::source, json::Presence::Required),
        json::field("filters", &app::SearchContentArgs::filters, json::Presence::Required),
        json::field("offset", &app::SearchContentArgs::offset, json::Presence::Required)};
};

template <>
struct json::Record<app::ContentFilterOptionsArgs> {
    static constexpr auto fields = std::tuple{
        json::field("instanceId", &app::ContentFilterOptionsArgs::instance_id,
                    json::Presence::Required),
        json::field("projectType", &app::ContentFilterOptionsArgs::project_type,
                    json::Presence::Required),
        json::field("source", &app::ContentFilterOptionsArgs::source, json::Presence::Required)};
};

template <>
struct json::Record<app::ContentVersionsArgs> {
    static constexpr auto fields = std::tuple{
        json::field("instanceId", &app::ContentVersionsArgs::instance_id, json::Presence::Required),
        json::field("projectId", &app::ContentVersionsArgs::project_id, json::Presence::Required),
        json::field("projectType", &app::ContentVersionsArgs::project_type,
                    json::Presence::Required),
        json::field("source", &app::ContentVersionsArgs::source, json::Presence::Required),
        json::field("filters", &app::ContentVersionsArgs::filters, json::Presence::Required)};
};

template <>
struct json::Record<app::ContentDetailArgs> {
    static constexpr auto fields = std::tuple{
        json::field("instanceId", &app::ContentDetailArgs::instance_id, json::Presence::Required),
        json::field("projectId", &app::ContentDetailArgs::project_id, json::Presence::Required),
        json::field("source", &app::ContentDetailArgs::source, json::Presence::Required)};
};

template <>
struct json::Record<app::ContentChangelogArgs> {
    static constexpr auto fields = std::tuple{
        json::field("instanceId", &app::ContentChangelogArgs::instance_id,
                    json::Presence::Required),
        json::field("projectId", &app::ContentChangelogArgs::project_id, json::Presence::Required),
        json::field("versionId", &app::ContentChangelogArgs::version_id, json::Presence::Required),
        json::field("source", &app::ContentChangelogArgs::source, json::Presence::Required)};
};

template <>
struct json::Record<app::ModInfoArgs> {
    static constexpr auto fields = std::tuple{
        json::field("instanceId", &app::ModInfoArgs::instance_id, json::Presence::Required),
        json::field("source", &app::ModInfoArgs::source, json::Presence::Required),
        json::field("projectId", &app::ModInfoArgs::project_id, json::Presence::Required),
        json::field("versionId", &app::ModInfoArgs::version_id, json::Presence::Optional)};
};
