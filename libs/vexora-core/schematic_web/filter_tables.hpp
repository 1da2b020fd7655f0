#pragma once
// The filter choices the launcher knows without asking anyone: the scraped sites' categories,
// themes, sizes and tags, and a provider's formats as choices. Used when the cache service is
// rate-limited and a site offers no list of its own.

#include <string_view>
#include <vector>

#include "vexora-core/schematic/schematic_records.hpp"

namespace vexora {

std::vector<FilterOption> minecraft_schematics_categories();
std::vector<FilterOption> minecraft_schematics_themes();
std::vector<FilterOption> minecraft_schematics_sizes();
// Values are the site's numeric tag ids.
std::vector<FilterOption> abfielder_builtin_tags();

// The provider's native formats, each with its name after a dot as label (".schem").
std::vector<FilterOption> format_options(std::string_view provider);

}  // namespace vexora
