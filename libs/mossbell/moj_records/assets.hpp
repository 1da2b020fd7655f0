#pragma once
// A game version's asset index: every asset file by its path within the game's assets, with
// its size and SHA-1, and the two flags that ask for the assets under their own paths too.

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "json/error.hpp"
#include "json/hex_bytes.hpp"
#include "json/record.hpp"

namespace mossbell {

struct AssetObject {
    std::uint32_t size = 0;
    json::Sha1 hash;
    friend bool operator==(const AssetObject&, const AssetObject&) = default;
};

struct AssetIndex {
    bool map_to_resources = false;
    bool virtual_ = false;
    // Asset path to object. Paths are taken as written; whoever lays them out on disk checks them.
    std::map<std::string, AssetObject> objects;
    friend bool operator==(const AssetIndex&, const AssetIndex&) = default;
};

// `indexes/<id>.json`, by the file reader: errors name the path, what follows is not read.
json::ReadResult<AssetIndex> read_asset_index(std::FILE* file);
json::ReadResult<AssetIndex> read_asset_index(std::string_view text);

}  // namespace mossbell

template <>
struct json::Record<mossbell::AssetObject> {
    using T = mossbell::AssetObject;
    static constexpr std::string_view name = "AssetObject";
    static constexpr auto fields = std::tuple{field("size", &T::size, Presence::Required),
                                              field("hash", &T::hash, Presence::Required)};
};

template <>
struct json::Record<mossbell::AssetIndex> {
    using T = mossbell::AssetIndex;
    static constexpr std::string_view name = "AssetIndex";
    // The flags may be left out (false) but are never null; an array form may stop before them.
    static constexpr auto fields =
        std::tuple{field("map_to_resources", &T::map_to_resources, Presence::Defaulted),
                   field("virtual", &T::virtual_, Presence::Defaulted),
                   field("objects", &T::objects, Presence::Required)};
};
