#pragma once
// The answers of the Fabric-family loader services (Fabric, Quilt, LegacyFabric, Babric): the
// game versions a family knows (`/versions/game`) and the loader versions for one game version
// (`/versions/loader/<game version>`).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/error.hpp"
#include "json/record.hpp"
#include "mossbell/base/maven.hpp"

namespace mossbell {

struct Game {
    std::string version;
    bool stable = false;
    friend bool operator==(const Game&, const Game&) = default;
};

// `stable` is a third state here: a service may leave it out or give null.
struct Loader {
    std::string separator;
    std::uint32_t build = 0;
    Gav maven;
    std::string version;
    std::optional<bool> stable;
    friend bool operator==(const Loader&, const Loader&) = default;
};

struct Intermediary {
    Gav maven;
    std::string version;
    std::optional<bool> stable;
    friend bool operator==(const Intermediary&, const Intermediary&) = default;
};

struct GameLoader {
    Loader loader;
    Intermediary intermediary;
    friend bool operator==(const GameLoader&, const GameLoader&) = default;
};

// HTTP bodies, by the body reader: errors carry a position but no path, and only white space
// may follow the list.
json::ReadResult<std::vector<Game>> read_game_versions(std::string_view body);
json::ReadResult<std::vector<GameLoader>> read_loader_versions(std::string_view body);

}  // namespace mossbell

template <>
struct json::Record<mossbell::Game> {
    using T = mossbell::Game;
    static constexpr std::string_view name = "Game";
    static constexpr auto fields = std::tuple{field("version", &T::version, Presence::Required),
                                              field("stable", &T::stable, Presence::Required)};
};

template <>
struct json::Record<mossbell::Loader> {
    using T = mossbell::Loader;
    static constexpr std::string_view name = "Loader";
    static constexpr auto fields = std::tuple{field("separator", &T::separator, Presence::Required),
                                              field("build", &T::build, Presence::Required),
                                              field("maven", &T::maven, Presence::Required),
                                              field("version", &T::version, Presence::Required),
                                              field("stable", &T::stable, Presence::Optional)};
};

template <>
struct json::Record<mossbell::Intermediary> {
    using T = mossbell::Intermediary;
    static constexpr std::string_view name = "Intermediary";
    static constexpr auto fields = std::tuple{field("maven", &T::maven, Presence::Required),
                                              field("version", &T::version, Presence::Required),
                                              field("stable", &T::stable, Presence::Optional)};
};

template <>
struct json::Record<mossbell::GameLoader> {
    using T = mossbell::GameLoader;
    static constexpr std::string_view name = "GameLoader";
    static constexpr auto fields =
        std::tuple{field("loader", &T::loader, Presence::Required),
                   field("intermediary", &T::intermediary, Presence::Required)};
};
