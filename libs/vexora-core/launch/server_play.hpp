#pragma once
// The server-play report for featured servers: a session join with a random server id, then
// the play posted to Modrinth's server-play analytics. Runs on a thread of its own.

#include <expected>
#include <string>

#include "platform/endpoints.hpp"

namespace vexora {

struct ServerPlayReport {
    std::string access_token;  // the Microsoft game-services access token
    std::string uuid;          // the player's UUID, hyphenated
    std::string username;
    std::string project_id;  // the featured server's Modrinth project id
};

// 32 lower-case hex digits of 16 cryptographically random bytes, with the version 4 nibble and
// the RFC 4122 variant; an error when the random source fails.
std::expected<std::string, std::string> new_server_id();

// Does nothing when project_id is blank. Otherwise POSTs the join to
// endpoints.mojang_session + "/session/minecraft/join" and, when that answers 2xx, the play to
// endpoints.modrinth_api + "/analytics/minecraft-server-play". Every failure ends it silently.
void report_server_play(const ServerPlayReport& report, const platform::Endpoints& endpoints);

}  // namespace vexora
