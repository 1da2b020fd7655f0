#pragma once
// One page of search results for one provider: "createmod" through its list API, every other
// provider through the cache service, and the two scraped sites' own pages when the service
// reports a rate limit.

#include <string>
#include <string_view>

#include "platform/endpoints.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/schematic/schematic_records.hpp"

namespace vexora {

CoreResult<SchematicSearch> search_provider_schematics(const platform::Endpoints& endpoints,
                                                       const std::string& provider,
                                                       const SchematicSearchParams& params);

// "all" gives the empty text; any other value is returned as it is.
std::string filter_value_or_blank(std::string_view value);

}  // namespace vexora
