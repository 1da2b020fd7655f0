#pragma once
// Connecting the git hosts that sharing publishes to: checking and keeping a token, forgetting
// it, and whether one is remembered or usable. The token itself never reaches the front end.

#include "app/frame/command.hpp"

namespace app {

struct ForgeProviderArgs {
    std::string provider;
};

struct ForgeConnectArgs {
    std::string provider;
    std::string token;
    std::optional<bool> remember;
};

Deferred<std::string> forge_connect_handler(const ForgeConnectArgs& args, Services& services);
inline constexpr AsyncCommand forge_connect_command{forge_connect_handler};
Deferred<void> forge_disconnect_handler(const ForgeProviderArgs& args, Services& services);
inline constexpr AsyncCommand forge_disconnect_command{forge_disconnect_handler};
Deferred<bool> forge_remembered_handler(const ForgeProviderArgs& args, Services& services);
inline constexpr AsyncCommand forge_remembered_command{forge_remembered_handler};
Deferred<bool> forge_token_present_handler(const ForgeProviderArgs& args, Services& services);
inline constexpr AsyncCommand forge_token_present_command{forge_token_present_handler};

}  // namespace app

template <>
struct json::Record<app::ForgeConnectArgs> {
    static constexpr auto fields = std::tuple{
        json::field("provider", &app::ForgeConnectArgs::provider, json::Presence::Required),
        json::field("token", &app::ForgeConnectArgs::token, json::Presence::Required),
        json::field("remember", &app::ForgeConnectArgs::remember, json::Presence::Optional)};
};

template <>
struct json::Record<app::ForgeProviderArgs> {
    static constexpr auto fields = std::tuple{
        json::field("provider", &app::ForgeProviderArgs::provider, json::Presence::Required)};
};
