/*
 * Finds the versions of a project that suit an instance by asking a provider's client and, when
 * filters are set, testing the answers again locally. Without filters the platform is asked for
 * the instance's game version and default loader, and its list is taken as it stands. With filters
 * the candidates come from one request per filter pair or from the project's full list, depending
 * on the provider, and then have to pass both local tests. The platform's order is kept
 * throughout, so the first entry counts as the best. Provider errors become a CoreError on the way
 * out.
 */
#include "vexora-core/content/version_resolution.hpp"

#include <algorithm>
#include <set>

#include "platform/endpoints.hpp"
#include "vexora-core/content/content_clients.hpp"
#include "vexora-core/core/packwiz_error.hpp"

namespace vexora {

namespace {

using modplatform::ResolvedVersion;
using modplatform::SearchFilters;
using modplatform::VersionSummary;
using Versions = std::vector<ResolvedVersion>;
// One side of the local test: none means the side is not tested.
using Filter = std::optional<std::vector<std::string>>;

// Bridges the provider layer's result type to the core's: the error is translated, the value is
// moved through untouched, even when it is an empty list or optional.
template <class T>
CoreResult<T> from_pack(modplatform::PackResult<T> result) {
    if (!result) return std::unexpected(core_error_from_packwiz(result.error()));
    return std::move(*result);
}

// Folds A to Z only and ignores the locale, so "Fabric" equals "fabric", while bytes outside ASCII
// have to match exactly. The size test comes first because std::equal is given no end for `b`.
bool ascii_iequal(std::string_view a, std::string_view b) {
    auto lower = [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

// One value in common is enough: a filter of 1.20.1 and 1.21 passes a file that lists only 1.21.
// With a filter set, a file that lists no values at all fails.
bool passes(const Filter& filter, const std::vector<std::string>& values) {
    if (!filter) return true;
    return std::any_of(values.begin(), values.end(), [&](const std::string& value) {
        return std::any_of(filter->begin(), filter->end(),
                           [&](const std::string& wanted) { return ascii_iequal(value, wanted); });
    });
}

// Where a provider never names "datapack" among a file's loaders, a datapack is matched on its
// game versions alone.
bool loader_bound(const InstanceContext& context, std::string_view project_type,
                  const modplatform::ProviderOps& ops) {
    // The provider decides for datapacks. A mod is bound only when the instance has a loader;
    // without one, loader_filter gives none even if the filters name loaders.
    if (project_type == "datapack") return ops.names_datapack_loader;
    return project_type == "mod" && context.loader.has_value();
}

// Takes the version by value so that its strings and lists can be moved out; callers hand over a
// version they no longer need.
VersionSummary summary_of(ResolvedVersion version) {
    return {std::move(version.version_id), std::move(version.version_number),
            std::move(version.game_versions), std::move(version.loaders)};
}

std::vector<VersionSummary> summaries_of(Versions versions) {
    std::vector<VersionSummary> out;
    out.reserve(versions.size());
    for (auto& version : versions) out.push_back(summary_of(std::move(version)));
    return out;
}

// The platform's list for the instance's game version and default loader.
CoreResult<Versions> instance_versions(const InstanceContext& context,
                                       const platform::Endpoints& endpoints,
                                       modplatform::Provider provider,
                                       const std::string& project_id,
                                       std::string_view project_type) {
    // Both values come from the instance alone; filters play no part on this path. The loader is
    // none for a resource pack or shader.
    const std::string game_version = content_game_version(context);
    const auto loader = default_content_loader(context, project_type);
    auto client = content_provider_client(context, endpoints, provider);
    if (!client) return std::unexpected(std::move(client.error()));
    return from_pack(
        modplatform::provider_ops(*client).versions(*client, project_id, game_version, loader));
}

// The filters' game versions, or the instance's; none when any version goes.
Filter game_version_filter(const InstanceContext& context, const SearchFilters& filters) {
    // The flag is tested first, so it wins over a list of game versions given along with it.
    if (filters.allow_any_version) return std::nullopt;
    if (!filters.game_versions.empty()) return filters.game_versions;
    return std::vector<std::string>{content_game_version(context)};
}

// The filters' loaders, or the default loader; none when the type is not bound to a loader or
// any loader goes.
Filter loader_filter(const InstanceContext& context, std::string_view project_type,
                     const SearchFilters& filters, const modplatform::ProviderOps& ops) {
    // Either reason to skip the loader side wins over an explicit loader list.
    if (!loader_bound(context, project_type, ops) || filters.allow_any_loader) return std::nullopt;
    if (!filters.loaders.empty()) return filters.loaders;
    // A loader is present here: loader_bound let through either a datapack, whose default is
    // "datapack", or a mod whose context has one. The fallback only satisfies the type.
    return std::vector<std::string>{default_content_loader(context, project_type).value_or("")};
}

// One request per (game version, loader) pair, game versions outermost; the first copy of a
// file listed twice stays.
CoreResult<Versions> candidates_per_filter(const modplatform::ProviderClient& client,
                                           const std::string& project_id,
                                           const Filter& game_versions, const Filter& loaders) {
    const modplatform::ProviderOps& ops = modplatform::provider_ops(client);
    // Holds one entry so that the outer loop still runs once when game versions are not filtered.
    const std::vector<std::string> any_version{std::string()};
    // Optional entries let one loop serve both cases: the named loaders, or a single none that
    // stands for a request without a loader.
    std::vector<std::optional<std::string>> loader_list;
    if (loaders)
        loader_list.assign(loaders->begin(), loaders->end());
    else
        loader_list.emplace_back();
    Versions out;
    // Ids already taken, over all requests. Two game versions and two loaders make four requests;
    // a file that suits every pair may come back four times but is kept once, at its first
    // position.
    std::set<std::string> seen;
    for (const std::string& game_version : game_versions ? *game_versions : any_version) {
        for (const auto& loader : loader_list) {
            auto files = ops.versions(client, project_id, game_version, loader);
            // One failed request ends the whole search and drops what was gathered, so a caller
            // never takes a partial list for a complete one.
            if (!files) return std::unexpected(core_error_from_packwiz(files.error()));
            for (auto& file : *files) {
                // The set copies the id before the file is moved away, so the order of the two
                // steps matters.
                if (seen.insert(file.version_id).second) out.push_back(std::move(file));
            }
        }
    }
    return out;
}

}  // namespace

std::optional<std::string> default_content_loader(const InstanceContext& context,
                                                  std::string_view project_type) {
    if (project_type == "datapack") return "datapack";
    if (project_type == "mod") return context.loader;
    return std::nullopt;
}

// A flag alone counts as a filter: with only allow_any_loader set, the callers leave the plain
// instance query and take the filtered path.
bool has_version_filters(const SearchFilters& filters) {
    return !filters.game_versions.empty() || !filters.loaders.empty() ||
           filters.allow_any_version || filters.allow_any_loader;
}

CoreResult<std::optional<ResolvedVersion>> latest_content_version(
    const InstanceContext& context, const platform::Endpoints& endpoints,
    modplatform::Provider provider, const std::string& project_id, std::string_view project_type) {
    auto versions = instance_versions(context, endpoints, provider, project_id, project_type);
    if (!versions) return std::unexpected(std::move(versions.error()));
    // An empty list is a success without a value, which keeps "nothing suits" apart from a failed
    // request.
    if (versions->empty()) return std::optional<ResolvedVersion>();
    return std::optional<ResolvedVersion>(std::move(versions->front()));
}

CoreResult<std::vector<VersionSummary>> compatible_content_versions(
    const InstanceContext& context, const platform::Endpoints& endpoints,
    const std::string& project_id, std::string_view project_type, modplatform::Provider provider,
    const SearchFilters& filters) {
    // Without filters the platform has already narrowed the list by the instance's values, so no
    // local test follows.
    if (!has_version_filters(filters)) {
        auto versions = instance_versions(context, endpoints, provider, project_id, project_type);
        if (!versions) return std::unexpected(std::move(versions.error()));
        return summaries_of(std::move(*versions));
    }
    auto client = content_provider_client(context, endpoints, provider);
    if (!client) return std::unexpected(std::move(client.error()));
    const modplatform::ProviderOps& ops = modplatform::provider_ops(*client);
    // The same two filters shape the requests and drive the local test below, so both sides agree
    // on what was asked for.
    const Filter game_versions = game_version_filter(context, filters);
    const Filter loaders = loader_filter(context, project_type, filters, ops);
    // A provider that lists per filter is asked pair by pair; for the others the full list is
    // fetched once and narrowed entirely by the test below.
    auto candidates = ops.lists_per_filter
                          ? candidates_per_filter(*client, project_id, game_versions, loaders)
                          : from_pack(ops.all_versions(*client, project_id));
    if (!candidates) return std::unexpected(std::move(candidates.error()));
    std::vector<VersionSummary> out;
    for (auto& version : *candidates) {
        // Runs for both sources of candidates. The version is moved from only after both tests
        // have read its lists.
        if (passes(game_versions, version.game_versions) && passes(loaders, version.loaders))
            out.push_back(summary_of(std::move(version)));
    }
    return out;
}

CoreResult<std::optional<ResolvedVersion>> resolve_content_version(
    const InstanceContext& context, const platform::Endpoints& endpoints,
    modplatform::Provider provider, const std::string& project_id, const std::string& version_id) {
    auto client = content_provider_client(context, endpoints, provider);
    if (!client) return std::unexpected(std::move(client.error()));
    // An empty optional from the provider passes through as success, so callers have to check for
    // a value as well as for an error.
    return from_pack(modplatform::provider_ops(*client).resolve(*client, project_id, version_id));
}

CoreResult<std::optional<ResolvedVersion>> best_content_version(
    const InstanceContext& context, const platform::Endpoints& endpoints,
    modplatform::Provider provider, const std::string& project_id, std::string_view project_type,
    const SearchFilters& filters) {
    // The short way: the list request already yields full versions, so the first one needs no
    // second lookup.
    if (!has_version_filters(filters))
        return latest_content_version(context, endpoints, provider, project_id, project_type);
    auto versions = compatible_content_versions(context, endpoints, project_id, project_type,
                                                provider, filters);
    if (!versions) return std::unexpected(std::move(versions.error()));
    if (versions->empty()) return std::optional<ResolvedVersion>();
    // Summaries carry only id, number, game versions and loaders, so the full version has to be
    // fetched again by id. If that lookup finds none, the result is none; the next compatible
    // version is not tried.
    return resolve_content_version(context, endpoints, provider, project_id,
                                   versions->front().version_id);
}

}  // namespace vexora
