#pragma once
// The schematic commands.

#include "app/frame/command.hpp"
#include "vexora-core/schematic/schematic_records.hpp"

namespace app {

struct SchematicsHomeArgs {
    std::string provider;
};

struct SchematicsSearchArgs {
    std::string provider;
    vexora::SchematicSearchParams params;
};

struct SchematicsFiltersArgs {
    std::string provider;
};

struct SchematicDetailArgs {
    std::string provider;
    std::string name;
};

struct SchematicStatsArgs {
    std::vector<std::string> names;
};

// Browsing the web sources. They belong to no instance: each hands its arguments to the
// schematic sources table (or, for the statistics, to the cache service) and answers the
// record as it comes.

// `provider`: the provider's SchematicHome.
Deferred<vexora::SchematicHome> schematics_home_handler(const SchematicsHomeArgs& args,
                                                        Services& services);
inline constexpr AsyncCommand schematics_home_command{schematics_home_handler};
// `provider`, `params` (SchematicSearchParams): one SchematicSearch page.
Deferred<vexora::SchematicSearch> schematics_search_handler(const SchematicsSearchArgs& args,
                                                            Services& services);
inline constexpr AsyncCommand schematics_search_command{schematics_search_handler};
// `provider`: the provider's SchematicFilters.
Deferred<vexora::SchematicFilters> schematics_filters_handler(const SchematicsFiltersArgs& args,
                                                              Services& services);
inline constexpr AsyncCommand schematics_filters_command{schematics_filters_handler};
// `provider`, `name`: the SchematicDetail.
Deferred<vexora::SchematicDetail> schematic_detail_handler(const SchematicDetailArgs& args,
                                                           Services& services);
inline constexpr AsyncCommand schematic_detail_command{schematic_detail_handler};
// `names` (texts): the SchematicStat list the cache service reports.
Deferred<std::vector<vexora::SchematicStat>> schematic_stats_handler(const SchematicStatsArgs& args,
                                                                     Services& services);
inline constexpr AsyncCommand schematic_stats_command{schematic_stats_handler};

}  // namespace app

template <>
struct json::Record<app::SchematicsHomeArgs> {
    static constexpr auto fields = std::tuple{
        json::field("provider", &app::SchematicsHomeArgs::provider, json::Presence::Required)};
};

template <>
struct json::Record<app::SchematicsSearchArgs> {
    static constexpr auto fields = std::tuple{
        json::field("provider", &app::SchematicsSearchArgs::provider, json::Presence::Required),
        json::field("params", &app::SchematicsSearchArgs::params, json::Presence::Required)};
};

template <>
struct json::Record<app::SchematicsFiltersArgs> {
    static constexpr auto fields = std::tuple{
        json::field("provider", &app::SchematicsFiltersArgs::provider, json::Presence::Required)};
};

template <>
struct json::Record<app::SchematicDetailArgs> {
    static constexpr auto fields = std::tuple{
        json::field("provider", &app::SchematicDetailArgs::provider, json::Presence::Required),
        json::field("name", &app::SchematicDetailArgs::name, json::Presence::Required)};
};

template <>
struct json::Record<app::SchematicStatsArgs> {
    static constexpr auto fields =
        std::tuple{json::field("names", &app::SchematicStatsArgs::names, json::Presence::Required)};
};
