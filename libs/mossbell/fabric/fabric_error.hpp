#pragma once
// The failure of a Fabric-family install. It reaches users by its debug rendering (the
// launch's "the launcher process failed: {}"), so variant and field names are part of what
// users see.

#include <optional>
#include <string>
#include <variant>

#include "mossbell/moj/error.hpp"

namespace mossbell {

struct FabricError {
    // Nothing in a list matched a Stable or Unstable choice: `game_version` is absent when the
    // game version was being chosen, and the chosen game version when the loader was.
    struct LatestVersionNotFound {
        std::optional<std::string> game_version;
        bool stable = false;
    };
    // The service has no loader at all for this game version.
    struct GameVersionNotFound {
        std::string game_version;
    };
    // The service has loaders for this game version, but not this one.
    struct LoaderVersionNotFound {
        std::string game_version;
        std::string loader_version;
    };
    // MojangError: the lower layers, or this layer's requests and file, as Mojang(Base(...)).
    std::variant<MojangError, LatestVersionNotFound, GameVersionNotFound, LoaderVersionNotFound>
        value;

    // Mojang(Base(VersionNotFound { version: "…" })),
    // LatestVersionNotFound { game_version: Some("1.20.1"), stable: true },
    // LoaderVersionNotFound { game_version: "1.20.1", loader_version: "0.1" }
    std::string debug() const;
};

// A failure of the base installer's kind, as Mojang(Base(...)).
FabricError fabric_base_error(BaseError base);

}  // namespace mossbell
