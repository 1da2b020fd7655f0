/*
 * Routes a loader kind to the source that knows its versions, and probes those sources to tell
 * which loaders a game version has. `list_loader_versions` hands over the source's result
 * unchanged, errors included. `supported_loaders` calls it for one loader after another, so its
 * running time adds up over the requests.
 */
#include "vexora-core/versions/loader_versions.hpp"

#include <utility>

#include "vexora-core/versions/fabric_versions.hpp"
#include "vexora-core/versions/forge_versions.hpp"

namespace vexora {

CoreResult<std::vector<LoaderVersionEntry>> list_loader_versions(
    const platform::Endpoints& endpoints, LoaderKind loader, std::string_view minecraft_version) {
    switch (loader) {
        case LoaderKind::NeoForge:
            return list_forge_loader_versions(endpoints, mossbell::ForgeLoaderKind::NeoForge,
                                              minecraft_version);
        case LoaderKind::Forge:
            return list_forge_loader_versions(endpoints, mossbell::ForgeLoaderKind::Forge,
                                              minecraft_version);
        case LoaderKind::Fabric:
            return fetch_fabric_like_loader_list(endpoints.fabric_meta + "/v2/versions/loader",
                                                 minecraft_version);
        case LoaderKind::Quilt:
            return fetch_fabric_like_loader_list(endpoints.quilt_meta + "/v3/versions/loader",
                                                 minecraft_version);
        // There is no `default` label: a kind without a case of its own ends at the empty list
        // below.
        case LoaderKind::Vanilla:
            break;
    }
    return std::vector<LoaderVersionEntry>{};
}

std::vector<std::string> supported_loaders(const platform::Endpoints& endpoints,
                                           std::string_view minecraft_version) {
    constexpr std::pair<LoaderKind, const char*> kLoaders[] = {
        {LoaderKind::Fabric, "fabric"},
        {LoaderKind::Quilt, "quilt"},
        {LoaderKind::Forge, "forge"},
        {LoaderKind::NeoForge, "neoforge"},
    };
    std::vector<std::string> out{"vanilla"};
    for (auto [kind, name] : kLoaders) {
        auto list = list_loader_versions(endpoints, kind, minecraft_version);
        // An error and an empty list are both skipped, so the result cannot tell a source that is
        // down from one without builds.
        if (list && !list->empty()) out.emplace_back(name);
    }
    return out;
}

}  // namespace vexora
