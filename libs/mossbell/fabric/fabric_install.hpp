#pragma once
// The Fabric-family loader install: chooses the game and loader versions from the kind's
// metadata service, names the loader's version "{prefix}-{game}-{loader}" and installs it
// through the Mojang layer, whose missing loader version JSON the FabricHandler fetches as a
// loader profile. The Mojang layer's command is the answer. Blocks the calling thread.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <variant>

#include "mossbell/fabric/fabric_error.hpp"
#include "mossbell/moj/installer.hpp"
#include "platform/endpoints.hpp"

namespace mossbell {

enum class FabricLoaderKind : std::uint8_t { Fabric = 0, Quilt = 1, LegacyFabric = 2, Babric = 3 };

// The kind's metadata endpoint followed by its API version: "/v2", Quilt's "/v3".
std::string fabric_api_base(FabricLoaderKind kind, const platform::Endpoints& endpoints);
// "fabric", "quilt", "legacyfabric", "babric"
std::string_view fabric_id_prefix(FabricLoaderKind kind);

// Which game or loader version: the first stable one of the service's list, its first one,
// or exactly the text given, which is not compared with the list.
struct FabricVersionChoice {
    struct Stable {};
    struct Unstable {};
    struct Name {
        std::string id;
    };
    std::variant<Stable, Unstable, Name> value;

    static FabricVersionChoice stable() { return {Stable{}}; }
    static FabricVersionChoice unstable() { return {Unstable{}}; }
    static FabricVersionChoice name(std::string id) { return {Name{std::move(id)}}; }
};
using FabricGameVersion = FabricVersionChoice;
using FabricLoaderVersion = FabricVersionChoice;

struct FabricInstaller {
    MojangInstaller mojang;  // its `version` is replaced by the loader's id
    FabricGameVersion game_version;
    FabricLoaderVersion loader_version;
    FabricLoaderKind kind = FabricLoaderKind::Fabric;
};

// Requests, in order: the game list (Stable or Unstable game), the loader list (Stable or
// Unstable loader), then, during mojang_install, the profile only when the loader's version
// JSON is missing. An installed loader with named versions costs no request to the service.
// Once both versions are chosen, installer.mojang.version is Name of the id, also when a
// later step fails. An id that is not one safe path component is refused before anything is
// written: Mojang(Base(Internal { error: "path is not relative or contains unsafe
// components", origin: id })).
std::expected<GameCommand, FabricError> fabric_install(FabricInstaller& installer,
                                                       InstallHandler& handler,
                                                       const runtime::StopToken& stop = {});

}  // namespace mossbell
