#pragma once
// The modpack browser's catalog work: one page of search results, the filter options and the
// version list of one pack, on the provider the request names. Each call builds its own client
// from the given endpoints; none keeps state beyond the platforms' answer caches.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "modplatform/provider/provider.hpp"
#include "modplatform/records/platform_records.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"

namespace vexora {

// At most 20 modpacks, in the platform's order. CurseForge goes to the official API with
// `x-api-key` when the key is not blank, else to the keyless proxy without it. A failed
// request is Modpack holding the client's network error.
CoreResult<std::vector<modplatform::SearchHit>> search_modpacks(
    const CoreContext& core, const platform::Endpoints& endpoints, modplatform::Provider provider,
    const std::string& query, const modplatform::SearchFilters& filters, std::uint32_t offset);

// The platform's cached filter options for modpacks (fetched and cached on a miss); never
// fails: a request that fails leaves its list empty.
modplatform::FilterOptions modpack_filter_options(const CoreContext& core,
                                                  const platform::Endpoints& endpoints,
                                                  modplatform::Provider provider);

// Modrinth: every version that has a file, in the platform's order. CurseForge: the first page
// of 50 files, by file id text descending (stable). Failures as for the search.
CoreResult<std::vector<modplatform::VersionSummary>> modpack_versions(
    const CoreContext& core, const platform::Endpoints& endpoints, modplatform::Provider provider,
    const std::string& project_id);

}  // namespace vexora
