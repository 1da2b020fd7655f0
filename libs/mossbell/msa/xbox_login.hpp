#pragma once
// From a Microsoft access token to a game session: Xbox Live user authentication
// ({xbox_user_auth}/user/authenticate), XSTS authorization ({xbox_xsts}/xsts/authorize), the
// game-services login ({game_services}/authentication/login_with_xbox) and the profile
// ({game_services}/minecraft/profile), strictly in order, through the caller's client.

#include <expected>
#include <string>
#include <string_view>
#include <tuple>

#include "json/record.hpp"
#include "mossbell/msa/auth_error.hpp"
#include "mossbell/msa/msa_account.hpp"
#include "mossbell/msa/sign_in_client.hpp"
#include "platform/endpoints.hpp"
#include "platform/http_client.hpp"
#include "uuid/uuid.hpp"

namespace mossbell {

// The profile reply (status 200); other keys, such as skins and capes, are not read.
struct MinecraftProfileSuccess {
    uuid::Uuid id;  // written as exactly 32 hexadecimal digits
    std::string name;
};

// The four steps. The session has access_token, uuid, username and xuid set and app_id and
// refresh_token empty, for the caller to fill. The first failure ends it (no retry); the clock
// gives the time the game token's `exp` is checked against (60 s leeway).
std::expected<MsaAccount, AuthError> xbox_minecraft_login(const platform::HttpClient& client,
                                                          const platform::Endpoints& endpoints,
                                                          std::string_view ms_access_token,
                                                          const MsaClock& clock = {});

// GET the profile with "Authorization: Bearer <token>". 401: OutdatedToken; 403: Unknown
// ("Forbidden access to <host>, likely because ..."); 404: DoesNotOwnGame; another status:
// InvalidStatus; no answer or a reply that is not its record: Internal.
std::expected<MinecraftProfileSuccess, AuthError> request_minecraft_profile(
    const platform::HttpClient& client, const platform::Endpoints& endpoints,
    std::string_view access_token);

}  // namespace mossbell
