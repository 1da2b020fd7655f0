#pragma once
// The schematic commands.

#include "app/frame/command.hpp"

namespace app {

// Browsing the web sources. They belong to no instance: each hands its arguments to the
// schematic sources table (or, for the statistics, to the cache service) and answers the
// record as it comes.

// `provider`: the provider's SchematicHome.
std::expected<BlockingWork, std::string> schematics_home_command(const Args& args,
                                                                 Services& services);
// `provider`, `params` (SchematicSearchParams): one SchematicSearch page.
std::expected<BlockingWork, std::string> schematics_search_command(const Args& args,
                                                                   Services& services);
// `provider`: the provider's SchematicFilters.
std::expected<BlockingWork, std::string> schematics_filters_command(const Args& args,
                                                                    Services& services);
// `provider`, `name`: the SchematicDetail.
std::expected<BlockingWork, std::string> schematic_detail_command(const Args& args,
                                                                  Services& services);
// `names` (texts): the SchematicStat list the cache service reports.
std::expected<BlockingWork, std::string> schematic_stats_command(const Args& args,
                                                                 Services& services);

}  // namespace app
