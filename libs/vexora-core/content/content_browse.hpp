#pragma once
// Browsing the platforms for an instance's content: one page of search hits, the filter
// choices of a kind and source, and the versions of one project that suit the instance.
// Each call builds its own client of the provider; nothing but the platforms' answer caches is
// written.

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

struct ContentSearch {
    std::string query;         // sent as it stands, even when empty
    std::string project_type;  // "mod", "resourcepack", "shader", "datapack" or "modpack"
    modplatform::Provider provider = modplatform::Provider::Modrinth;
    modplatform::SearchFilters filters;
    std::uint32_t offset = 0;  // hits to skip
};

// At most 20 hits in the platform's order. The instance gives the game version (through
// `content_game_version`) and, for mods, its loader ("datapack" for datapacks) where the
// filters leave them open; an instance that cannot be loaded is searched with the bare context.
// Failures are Modpack with the client's text; CurseForge without a key fails before any
// request.
CoreResult<std::vector<modplatform::SearchHit>> search_content(const CoreContext& core,
                                                               const platform::Endpoints& endpoints,
                                                               std::string_view instance_id,
                                                               const ContentSearch& search);

// The platform's filter choices for `project_type`, from its cache when present. Fails only
// for CurseForge without a key.
CoreResult<modplatform::FilterOptions> content_filter_options(const CoreContext& core,
                                                              const platform::Endpoints& endpoints,
                                                              std::string_view instance_id,
                                                              std::string_view project_type,
                                                              modplatform::Provider provider);

// The versions of the project that suit the instance under the filters, in the order of
// `compatible_content_versions`; an empty list when none does.
CoreResult<std::vector<modplatform::VersionSummary>> content_versions(
    const CoreContext& core, const platform::Endpoints& endpoints, std::string_view instance_id,
    std::string_view project_id, std::string_view project_type, modplatform::Provider provider,
    const modplatform::SearchFilters& filters);

}  // namespace vexora
