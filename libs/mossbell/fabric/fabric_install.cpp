/*
 * Turns a choice of game and loader version into concrete versions, builds the version id from
 * them and runs the Mojang installer on that id. A FabricHandler wrapped around the caller's
 * handler provides the profile on the way. The steps depend on each other: the loader list is
 * asked for by game version, and the id needs both.
 */
#include "mossbell/fabric/fabric_install.hpp"

#include <fmt/format.h>

#include "mossbell/fabric/fabric_handler.hpp"
#include "mossbell/fabric/meta_client.hpp"
#include "mossbell/moj/file_checks.hpp"
#include "platform/path_join.hpp"

namespace mossbell {

namespace {

// A service that gives no stable flag marks its betas and pre-releases in the version text.
bool is_stable(const Loader& loader) {
    // A flag from the service wins over the text, so "0.9-beta" flagged stable counts as stable.
    if (loader.stable) return *loader.stable;
    return loader.version.find("-beta") == std::string::npos &&
           loader.version.find("-pre") == std::string::npos;
}

std::expected<std::string, FabricError> choose_game_version(const FabricGameVersion& choice,
                                                            std::string_view api) {
    // A named version is taken as it stands, without asking the service; a wrong one shows up only
    // when the profile is fetched.
    if (const auto* name = std::get_if<FabricVersionChoice::Name>(&choice.value)) return name->id;
    const bool stable = std::holds_alternative<FabricVersionChoice::Stable>(choice.value);
    auto games = fetch_fabric_game_versions(api);
    if (!games)
        return std::unexpected(fabric_base_error(
            internal_error_of(std::move(games.error()), "request all game versions")));
    // The first match wins, so the service's order decides which version counts as latest. Without
    // the stable choice that is simply the first entry.
    for (auto& game : *games)
        if (!stable || game.stable) return std::move(game.version);
    return std::unexpected(FabricError{FabricError::LatestVersionNotFound{std::nullopt, stable}});
}

std::expected<std::string, FabricError> choose_loader_version(const FabricLoaderVersion& choice,
                                                              std::string_view api,
                                                              const std::string& game) {
    if (const auto* name = std::get_if<FabricVersionChoice::Name>(&choice.value)) return name->id;
    const bool stable = std::holds_alternative<FabricVersionChoice::Stable>(choice.value);
    auto loaders = fetch_fabric_loader_versions(api, game);
    // Not found is let through to the end of the function, where it gives the same
    // LatestVersionNotFound as a list without a match.
    if (!loaders && !loaders.error().not_found())
        return std::unexpected(fabric_base_error(internal_error_of(
            std::move(loaders.error()), fmt::format("request loader versions for game {}", game))));
    // A service that does not know the game version has no loader for it.
    if (loaders)
        for (auto& entry : *loaders)
            if (!stable || is_stable(entry.loader)) return std::move(entry.loader.version);
    return std::unexpected(FabricError{FabricError::LatestVersionNotFound{game, stable}});
}

}  // namespace

std::string fabric_api_base(FabricLoaderKind kind, const platform::Endpoints& endpoints) {
    switch (kind) {
        case FabricLoaderKind::Quilt:
            return endpoints.quilt_meta + "/v3";
        case FabricLoaderKind::LegacyFabric:
            return endpoints.legacy_fabric_meta + "/v2";
        case FabricLoaderKind::Babric:
            return endpoints.babric_meta + "/v2";
        case FabricLoaderKind::Fabric:
            break;
    }
    // Quilt's path is /v3, the others' /v2. The result has no trailing slash.
    return endpoints.fabric_meta + "/v2";
}

std::string_view fabric_id_prefix(FabricLoaderKind kind) {
    switch (kind) {
        case FabricLoaderKind::Quilt:
            return "quilt";
        case FabricLoaderKind::LegacyFabric:
            return "legacyfabric";
        case FabricLoaderKind::Babric:
            return "babric";
        case FabricLoaderKind::Fabric:
            break;
    }
    return "fabric";
}

std::expected<GameCommand, FabricError> fabric_install(FabricInstaller& installer,
                                                       InstallHandler& handler,
                                                       const runtime::StopToken& stop) {
    const std::string api = fabric_api_base(installer.kind, installer.mojang.base.endpoints);
    auto game = choose_game_version(installer.game_version, api);
    if (!game) return std::unexpected(std::move(game.error()));
    auto loader = choose_loader_version(installer.loader_version, api, *game);
    if (!loader) return std::unexpected(std::move(loader.error()));

    // Verbatim texts from the service or the instance: the id names a folder and a file.
    std::string id = fmt::format("{}-{}-{}", fabric_id_prefix(installer.kind), *game, *loader);
    // The installer is changed even if the id is refused just below. For Fabric, game "1.20.1" and
    // loader "0.15.0", it is now set to "fabric-1.20.1-0.15.0".
    installer.mojang.version = MojangVersion{MojangVersion::Name{id}};
    // A named version may hold a separator, which would lead the folder and file elsewhere; it is
    // refused before anything is installed.
    if (!platform::is_plain_component(id))
        return std::unexpected(fabric_base_error(unsafe_path_error(id)));

    // Must get the same id as installer.mojang.version, since the handler fetches the profile only
    // for a matching id. game and loader are moved from here on.
    FabricHandler fabric(handler, api, id, std::move(*game), std::move(*loader));
    auto command = mojang_install(installer.mojang, fabric, stop);
    // Looked at before `command`: when the profile could not be had, the Mojang layer's own result
    // would hide the cause.
    if (fabric.error()) return std::unexpected(*fabric.error());
    if (!command) return std::unexpected(FabricError{std::move(command.error())});
    return std::move(*command);
}

}  // namespace mossbell
