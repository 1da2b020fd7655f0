#pragma once
// The news post and the player count that an instance's pack publishes.

#include "app/frame/command.hpp"
#include "vexora-core/pack_news/pack_news.hpp"

namespace app {

// `instanceId`: the NewsItem at the instance's news_url.
Deferred<vexora::NewsItem> get_news_handler(const InstanceArgs& args, Services& services);
inline constexpr AsyncCommand get_news_command{get_news_handler};
// `instanceId`: the PlayerCount at the instance's playercount_url, or of its game server.
Deferred<vexora::PlayerCount> get_playercount_handler(const InstanceArgs& args, Services& services);
inline constexpr AsyncCommand get_playercount_command{get_playercount_handler};

}  // namespace app
