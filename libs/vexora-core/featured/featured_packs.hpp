#pragma once
// The featured modpacks built into the launcher: packwiz packs offered to every user as ready
// instances. A pack's `id` is the id of the instance that carries it.

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/date_time.hpp"
#include "json/record.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/instance/instance.hpp"

namespace vexora {

struct FeaturedServer {
    std::string name;
    std::string ip;  // host name with an optional port, as the server list keeps it
    friend bool operator==(const FeaturedServer&, const FeaturedServer&) = default;
};

struct FeaturedPack {
    std::string id;
    std::string name;
    std::string pack_url;  // the pack's pack.toml
    std::optional<std::string> icon;
    std::optional<std::string> banner;
    std::optional<std::string> logo;  // an empty text is a value
    std::optional<FeaturedServer> server;
    std::optional<std::string> modrinth_server_id;
    std::optional<std::string> news_url;
    std::optional<std::string> playercount_url;
    bool locked_default = true;
    std::string mc_version;
    std::string loader;          // the loader's name as instance records know it, e.g. "neoforge"
    std::string loader_version;  // empty: the stable channel
    bool unsup = false;
    std::optional<std::string> unsup_public_key;
    std::vector<std::string> modrinth_ids;
    std::vector<std::string> curseforge_ids;
    friend bool operator==(const FeaturedPack&, const FeaturedPack&) = default;
};

// The packs of a JSON array text, in order. Any fault anywhere gives the empty list: a pack is
// never dropped alone.
std::vector<FeaturedPack> parse_featured_packs(std::string_view text);
// The built-in list, parsed anew at every call.
std::vector<FeaturedPack> builtin_featured_packs();
// Compact JSON: every pack with all its keys, absent values as null.
std::string serialize_featured_packs(const std::vector<FeaturedPack>& packs);

// The instance a pack is first seeded as, created at `now`.
Instance featured_instance(const FeaturedPack& pack, json::UtcInstant now);
// Marks an existing instance featured and takes the pack's source and branding; a packwiz
// source the user pointed elsewhere keeps its URL.
void refresh_featured_instance(Instance& instance, const FeaturedPack& pack);

// Brings the instance store in line with the packs: each pack's instance is refreshed or
// created, and instances still marked featured that no pack names lose the mark. Only records
// that this changes are written. Records that cannot be read are left alone, so one broken
// instance.json does not stop the launcher. An instance that another start makes while this one
// seeds is refreshed as found.
CoreResult<void> seed_featured_packs(const path& data_dir, const std::vector<FeaturedPack>& packs);

}  // namespace vexora

template <>
struct json::Record<vexora::FeaturedServer> {
    using T = vexora::FeaturedServer;
    static constexpr std::string_view name = "FeaturedServer";
    static constexpr auto fields = std::tuple{field("name", &T::name, Presence::Required),
                                              field("ip", &T::ip, Presence::Required)};
};

template <>
struct json::Record<vexora::FeaturedPack> {
    using T = vexora::FeaturedPack;
    static constexpr std::string_view name = "FeaturedPack";
    static constexpr auto fields = std::tuple{
        field("id", &T::id, Presence::Required),
        field("name", &T::name, Presence::Required),
        field("pack_url", &T::pack_url, Presence::Required),
        field("icon", &T::icon),
        field("banner", &T::banner),
        field("logo", &T::logo),
        field("server", &T::server),
        field("modrinth_server_id", &T::modrinth_server_id),
        field("news_url", &T::news_url),
        field("playercount_url", &T::playercount_url),
        field("locked_default", &T::locked_default),
        field("mc_version", &T::mc_version, Presence::Required),
        field("loader", &T::loader, Presence::Required),
        field("loader_version", &T::loader_version),
        field("unsup", &T::unsup),
        field("unsup_public_key", &T::unsup_public_key),
        field("modrinth_ids", &T::modrinth_ids),
        field("curseforge_ids", &T::curseforge_ids),
    };
};
