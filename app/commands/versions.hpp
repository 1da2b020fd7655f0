/*
 * Declares three argument structs, the handlers that take them, the command objects that wrap the
 * handlers and the json tables that name the arguments in a request. A member added to one of the
 * structs also needs an entry in its table.
 */
#pragma once
// The commands through which the front end's pickers list game and loader versions.

#include "app/frame/command.hpp"
#include "vexora-core/versions/game_versions.hpp"
#include "vexora-core/versions/loader_entry.hpp"

namespace app {

struct MinecraftVersionsArgs {
    // Has no default, so the value has to come from the request; its json field is marked
    // Required.
    bool include_snapshots;
};

// loader_versions_handler unpacks this by position. Both members are strings, so swapping them
// would still compile and would pass the Minecraft version as the loader.
struct LoaderVersionsArgs {
    std::string loader;
    std::string minecraft_version;
};

struct SupportedLoadersArgs {
    std::string minecraft_version;
};

Deferred<std::vector<vexora::GameVersionEntry>> minecraft_versions_handler(
    const MinecraftVersionsArgs& args, Services& services);
inline constexpr AsyncCommand minecraft_versions_command{minecraft_versions_handler};
Deferred<std::vector<vexora::LoaderVersionEntry>> loader_versions_handler(
    const LoaderVersionsArgs& args, Services& services);
inline constexpr AsyncCommand loader_versions_command{loader_versions_handler};
Deferred<std::vector<std::string>> supported_loaders_handler(const SupportedLoadersArgs& args,
                                                             Services& services);
inline constexpr AsyncCommand supported_loaders_command{supported_loaders_handler};

}  // namespace app

// Stands outside namespace app because a specialization of json::Record must be declared in a
// scope that encloses that template.
template <>
struct json::Record<app::MinecraftVersionsArgs> {
    static constexpr auto fields =
        std::tuple{json::field("includeSnapshots", &app::MinecraftVersionsArgs::include_snapshots,
                               json::Presence::Required)};
};

template <>
struct json::Record<app::LoaderVersionsArgs> {
    static constexpr auto fields = std::tuple{
        json::field("loader", &app::LoaderVersionsArgs::loader, json::Presence::Required),
        json::field("minecraftVersion", &app::LoaderVersionsArgs::minecraft_version,
                    json::Presence::Required)};
};

template <>
struct json::Record<app::SupportedLoadersArgs> {
    static constexpr auto fields =
        std::tuple{json::field("minecraftVersion", &app::SupportedLoadersArgs::minecraft_version,
                               json::Presence::Required)};
};
