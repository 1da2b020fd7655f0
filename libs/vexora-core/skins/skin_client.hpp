#pragma once
// The game services' skin and cape client: the signed-in player's profile, a skin upload, the
// active cape, and texture downloads. Every call is one blocking request on a client of its own
// (user agent "VexoraLauncher"; a silent server is given up after 30 seconds, a whole exchange
// after 60: 30 until the answer and 30 more for its body). Nothing is retried here: a 401 or
// 403 is SessionExpired and the caller renews the session. Errors never carry the token.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/record.hpp"
#include "platform/endpoints.hpp"
#include "platform/http_client.hpp"
#include "vexora-core/core/core_error.hpp"

namespace vexora {

struct ProfileCape {
    std::string id;
    std::string name;  // the alias, or the id when it has none
    std::string url;   // forced to https
    bool active = false;
    friend bool operator==(const ProfileCape&, const ProfileCape&) = default;
};

// The live profile as the skin screen shows it.
struct SkinProfile {
    std::string id;
    std::string name;
    std::optional<std::string> skin_url;  // the current skin's texture, forced to https
    std::string model;                    // "slim" or "classic"
    std::vector<ProfileCape> capes;       // in the services' order
    friend bool operator==(const SkinProfile&, const SkinProfile&) = default;
};

// Compact JSON for replies; every key always written.
std::string serialize_SkinProfile(const SkinProfile& profile);

// The client every call builds afresh.
platform::HttpClient skins_http_client();

// GET /minecraft/profile on the endpoints' game_services.
CoreResult<SkinProfile> fetch_skin_profile(const platform::Endpoints& endpoints,
                                           std::string_view access_token);
// POST /minecraft/profile/skins: a two-part form, variant "slim" only for exactly "slim".
CoreResult<void> upload_skin(const platform::Endpoints& endpoints, std::string_view access_token,
                             const std::vector<std::uint8_t>& png, std::string_view model);
// PUT /minecraft/profile/capes/active {"capeId":…} to show a cape; DELETE there to hide it.
CoreResult<void> set_active_cape(const platform::Endpoints& endpoints,
                                 std::string_view access_token,
                                 const std::optional<std::string>& cape_id);
// The upload, then (only when it succeeded) the cape: shown, or hidden when there is none.
CoreResult<void> upload_skin_and_cape(const platform::Endpoints& endpoints,
                                      std::string_view access_token,
                                      const std::vector<std::uint8_t>& png, std::string_view model,
                                      const std::optional<std::string>& cape_id);

// The body of a GET of the address as given, without a token. Only http and https are fetched:
// any other scheme fails like a request that cannot be sent, so that no address can read a
// local file.
CoreResult<std::vector<std::uint8_t>> download_skin_texture(const std::string& url);

// "http://…" (exactly, lower case) becomes "https://…"; anything else is left as it is.
std::string https_url(std::string_view url);

}  // namespace vexora

template <>
struct json::Record<vexora::ProfileCape> {
    using T = vexora::ProfileCape;
    static constexpr std::string_view name = "ProfileCape";
    static constexpr auto fields = std::tuple{field("id", &T::id), field("name", &T::name),
                                              field("url", &T::url), field("active", &T::active)};
};

template <>
struct json::Record<vexora::SkinProfile> {
    using T = vexora::SkinProfile;
    static constexpr std::string_view name = "SkinProfile";
    static constexpr auto fields =
        std::tuple{field("id", &T::id), field("name", &T::name), field("skin_url", &T::skin_url),
                   field("model", &T::model), field("capes", &T::capes)};
};
