#pragma once
// What an instance's pack publishes about it: the news post at its `news_url` and the player
// count at its `playercount_url` (a web address, or a game server's address that is pinged).
// Nothing is cached: every call makes one request.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "json/record.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/core/core_context.hpp"

namespace vexora {

// The records read from a reply take any key missing as its default and skip unknown keys; the
// array form holds the values in declaration order (missing trailing values default, more
// values than keys fail). Written with every key, in declaration order.
struct NewsItem {
    std::string title;
    std::string body;
    friend bool operator==(const NewsItem&, const NewsItem&) = default;
};

struct PlayerGroup {
    bool online = false;
    std::uint32_t players_online = 0;
    std::uint32_t players_max = 0;
    friend bool operator==(const PlayerGroup&, const PlayerGroup&) = default;
};

struct PlayerCount {
    PlayerGroup main;
    PlayerGroup queue;
    std::optional<std::string> timestamp;  // passed on as the endpoint sends it
    friend bool operator==(const PlayerCount&, const PlayerCount&) = default;
};

// Blocking. The failure is the text the front end shows: the instance store's error, "This
// instance has no news feed", or a remote error's display text ("remote request failed: ...").
// The stored address is fetched as it stands, untrimmed.
std::expected<NewsItem, std::string> fetch_news_feed(const CoreContext& core,
                                                     std::string_view instance_id);

// Blocking. Like fetch_news_feed, with "This instance has no player count". The address is
// trimmed; one that starts with http:// or https:// in any letter case is fetched, any other is
// pinged as a game server (its SRV lookup through the `doh` endpoint).
std::expected<PlayerCount, std::string> fetch_player_count(const CoreContext& core,
                                                           const platform::Endpoints& endpoints,
                                                           std::string_view instance_id);

}  // namespace vexora

template <>
struct json::Record<vexora::NewsItem> {
    using T = vexora::NewsItem;
    static constexpr std::string_view name = "NewsItem";
    static constexpr auto fields = std::tuple{field("title", &T::title), field("body", &T::body)};
};

template <>
struct json::Record<vexora::PlayerGroup> {
    using T = vexora::PlayerGroup;
    static constexpr std::string_view name = "PlayerGroup";
    static constexpr auto fields =
        std::tuple{field("online", &T::online), field("players_online", &T::players_online),
                   field("players_max", &T::players_max)};
};

template <>
struct json::Record<vexora::PlayerCount> {
    using T = vexora::PlayerCount;
    static constexpr std::string_view name = "PlayerCount";
    // Defaulted, not Optional: the array form may leave the timestamp's position out.
    static constexpr auto fields = std::tuple{field("main", &T::main), field("queue", &T::queue),
                                              field("timestamp", &T::timestamp)};
};
