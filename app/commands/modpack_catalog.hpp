#pragma once
// Finding modpacks on Modrinth and CurseForge: search, filter options, versions, and the status
// of an instance's pack.

#include "app/frame/command.hpp"
#include "modplatform/records/platform_records.hpp"
#include "vexora-core/modpack/modpack_status.hpp"

namespace app {

struct SearchModpacksArgs {
    std::string source;
    std::string query;
    modplatform::SearchFilters filters;
    std::uint32_t offset;
};

struct ModpackFilterOptionsArgs {
    std::string source;
};

struct ModpackVersionsArgs {
    std::string source;
    std::string project_id;
};

Deferred<std::vector<modplatform::SearchHit>> search_modpacks_handler(
    const SearchModpacksArgs& args, Services& services);
inline constexpr AsyncCommand search_modpacks_command{search_modpacks_handler};
Deferred<modplatform::FilterOptions> modpack_filter_options_handler(
    const ModpackFilterOptionsArgs& args, Services& services);
inline constexpr AsyncCommand modpack_filter_options_command{modpack_filter_options_handler};
Deferred<std::vector<modplatform::VersionSummary>> modpack_versions_handler(
    const ModpackVersionsArgs& args, Services& services);
inline constexpr AsyncCommand modpack_versions_command{modpack_versions_handler};
Deferred<vexora::ModpackStatus> modpack_status_handler(const InstanceArgs& args,
                                                       Services& services);
inline constexpr AsyncCommand modpack_status_command{modpack_status_handler};

}  // namespace app

template <>
struct json::Record<app::SearchModpacksArgs> {
    static constexpr auto fields = std::tuple{
        json::field("source", &app::SearchModpacksArgs::source, json::Presence::Required),
        json::field("query", &app::SearchModpacksArgs::query, json::Presence::Required),
        json::field("filters", &app::SearchModpacksArgs::filters, json::Presence::Required),
        json::field("offset", &app::SearchModpacksArgs::offset, json::Presence::Required)};
};

template <>
struct json::Record<app::ModpackFilterOptionsArgs> {
    static constexpr auto fields = std::tuple{
        json::field("source", &app::ModpackFilterOptionsArgs::source, json::Presence::Required)};
};

template <>
struct json::Record<app::ModpackVersionsArgs> {
    static constexpr auto fields = std::tuple{
        json::field("source", &app::ModpackVersionsArgs::source, json::Presence::Required),
        json::field("projectId", &app::ModpackVersionsArgs::project_id, json::Presence::Required)};
};
