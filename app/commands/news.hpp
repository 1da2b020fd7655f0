#pragma once
// The news post and the player count that an instance's pack publishes.

#include "app/frame/command.hpp"

namespace app {

// `instanceId`: the NewsItem at the instance's news_url.
std::expected<BlockingWork, std::string> get_news_command(const Args& args, Services& services);
// `instanceId`: the PlayerCount at the instance's playercount_url, or of its game server.
std::expected<BlockingWork, std::string> get_playercount_command(const Args& args,
                                                                 Services& services);

}  // namespace app
