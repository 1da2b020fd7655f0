/*
 * Answers browsing requests for one instance. Each call turns the instance id into an
 * InstanceContext first, since the game version, loader and CurseForge key are read from it.
 * Search and filter choices then build a provider client and dispatch through provider_ops, while
 * version listing hands the context to the version resolution code. Nothing is kept between calls.
 */
#include "vexora-core/content/content_browse.hpp"

#include <utility>

#include "platform/endpoints.hpp"
#include "vexora-core/content/content_clients.hpp"
#include "vexora-core/content/version_resolution.hpp"
#include "vexora-core/core/packwiz_error.hpp"
#include "vexora-core/instance/context.hpp"

namespace vexora {

// The offset counts hits, not pages: with pages of 20 hits, the third page is asked for with
// offset 40.
CoreResult<std::vector<modplatform::SearchHit>> search_content(const CoreContext& core,
                                                               const platform::Endpoints& endpoints,
                                                               std::string_view instance_id,
                                                               const ContentSearch& search) {
    const InstanceContext context = instance_context(core, instance_id);
    // The clients take the kind's loader from this: the instance's for mods, "datapack" for
    // datapacks, none for the other kinds.
    const modplatform::SearchInstance instance{content_game_version(context), context.loader};
    auto client = content_provider_client(context, endpoints, search.provider);
    // CurseForge without a key ends here, before the search is sent.
    if (!client) return std::unexpected(std::move(client.error()));
    auto hits = modplatform::provider_ops(*client).search(
        *client, search.query, search.project_type, search.filters, search.offset, instance);
    // Client errors are of another type and must be converted before they fit a CoreResult.
    if (!hits) return std::unexpected(core_error_from_packwiz(hits.error()));
    return std::move(*hits);
}

// Only building the client is checked for failure; what the filters call gives is returned
// directly as the answer.
CoreResult<modplatform::FilterOptions> content_filter_options(const CoreContext& core,
                                                              const platform::Endpoints& endpoints,
                                                              std::string_view instance_id,
                                                              std::string_view project_type,
                                                              modplatform::Provider provider) {
    const InstanceContext context = instance_context(core, instance_id);
    auto client = content_provider_client(context, endpoints, provider);
    if (!client) return std::unexpected(std::move(client.error()));
    return modplatform::provider_ops(*client).filters(*client, std::string(project_type));
}

// No client is built here: the endpoints and provider go along with the context, and any error
// comes back unchanged.
CoreResult<std::vector<modplatform::VersionSummary>> content_versions(
    const CoreContext& core, const platform::Endpoints& endpoints, std::string_view instance_id,
    std::string_view project_id, std::string_view project_type, modplatform::Provider provider,
    const modplatform::SearchFilters& filters) {
    const InstanceContext context = instance_context(core, instance_id);
    return compatible_content_versions(context, endpoints, std::string(project_id), project_type,
                                       provider, filters);
}

}  // namespace vexora
