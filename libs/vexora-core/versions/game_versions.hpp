#pragma once
// The game versions the front end offers: the version manifest read afresh at every call,
// releases only or everything, in the manifest's own order (newest first).

#include <string>
#include <tuple>
#include <vector>

#include "json/record.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/core/core_error.hpp"

namespace vexora {

// The manifest as this list reads it: only `versions`, each with its `id` and `type` as text.
struct MojVersion {
    std::string id;
    std::string type;
};

struct MojManifest {
    std::vector<MojVersion> versions;
};

// {"id": ..., "kind": ...}, `kind` the manifest's type unchanged.
struct GameVersionEntry {
    std::string id;
    std::string kind;
    friend bool operator==(const GameVersionEntry&, const GameVersionEntry&) = default;
};

// Fails with Remote: the HTTP error's text, "{url} -> {status}" or "decode {url}: {reader}".
CoreResult<std::vector<GameVersionEntry>> list_game_versions(const platform::Endpoints& endpoints,
                                                             bool include_snapshots);

}  // namespace vexora

template <>
struct json::Record<vexora::MojVersion> {
    using T = vexora::MojVersion;
    static constexpr std::string_view name = "MojVersion";
    static constexpr auto fields = std::tuple{field("id", &T::id, Presence::Required),
                                              field("type", &T::type, Presence::Required)};
};

template <>
struct json::Record<vexora::MojManifest> {
    using T = vexora::MojManifest;
    static constexpr std::string_view name = "MojManifest";
    static constexpr auto fields = std::tuple{field("versions", &T::versions, Presence::Required)};
};

template <>
struct json::Record<vexora::GameVersionEntry> {
    using T = vexora::GameVersionEntry;
    static constexpr std::string_view name = "GameVersionEntry";
    static constexpr auto fields = std::tuple{field("id", &T::id, Presence::Required),
                                              field("kind", &T::kind, Presence::Required)};
};
