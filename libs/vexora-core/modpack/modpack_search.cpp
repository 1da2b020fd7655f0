/*
 * Answers the modpack browser's catalog requests by building the client for the chosen provider
 * and running that provider's operations with it. Search and version listing turn a client error
 * into a core error, while filter options are returned as they come.
 */
#include "vexora-core/modpack/modpack_search.hpp"

#include <optional>

#include "modplatform/provider_ops/provider_ops.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/core/packwiz_error.hpp"
#include "vexora-core/modpack/instance_install.hpp"

namespace vexora {

namespace {

// Shared by the search and the filter options, so the filters offered belong to the same kind of
// project that is searched.
constexpr std::string_view kModpack = "modpack";

// For results whose value is passed on unchanged; modpack_versions converts its error itself
// because it still has to reshape the value.
template <class T>
CoreResult<T> converted(modplatform::PackResult<T> result) {
    if (!result) return std::unexpected(core_error_from_packwiz(result.error()));
    return std::move(*result);
}

// Takes the versions by value so their strings and lists can be moved instead of copied. The order
// is kept and no version is dropped.
std::vector<modplatform::VersionSummary> summaries_of(
    std::vector<modplatform::ResolvedVersion> versions) {
    std::vector<modplatform::VersionSummary> out;
    out.reserve(versions.size());
    for (auto& v : versions) {
        // The values are matched by position, so a change in the order of the summary's fields
        // must be followed here: id and number could swap unnoticed.
        out.push_back({std::move(v.version_id), std::move(v.version_number),
                       std::move(v.game_versions), std::move(v.loaders)});
    }
    return out;
}

}  // namespace

CoreResult<std::vector<modplatform::SearchHit>> search_modpacks(
    const CoreContext& core, const platform::Endpoints& endpoints, modplatform::Provider provider,
    const std::string& query, const modplatform::SearchFilters& filters, std::uint32_t offset) {
    const auto client = provider_client(core, endpoints, provider);
    // No instance: the clients search modpacks, taking the first listed loader as Modrinth's.
    return converted(modplatform::provider_ops(client).search(client, query, std::string(kModpack),
                                                              filters, offset, std::nullopt));
}

modplatform::FilterOptions modpack_filter_options(const CoreContext& core,
                                                  const platform::Endpoints& endpoints,
                                                  modplatform::Provider provider) {
    const auto client = provider_client(core, endpoints, provider);
    return modplatform::provider_ops(client).filters(client, std::string(kModpack));
}

CoreResult<std::vector<modplatform::VersionSummary>> modpack_versions(
    const CoreContext& core, const platform::Endpoints& endpoints, modplatform::Provider provider,
    const std::string& project_id) {
    const auto client = provider_client(core, endpoints, provider);
    auto versions = modplatform::provider_ops(client).all_versions(client, project_id);
    if (!versions) return std::unexpected(core_error_from_packwiz(versions.error()));
    return summaries_of(std::move(*versions));
}

}  // namespace vexora
