#include "mossbell/msa/xbox_login.hpp"

#include <fmt/format.h>

#include <cstdint>

#include "json/writer.hpp"
#include "mossbell/msa/jwt.hpp"
#include "mossbell/msa/requests.hpp"
#include "mossbell/msa/xbl.hpp"
#include "vexora/build_config.hpp"

namespace mossbell {

namespace {

struct MinecraftWithXblSuccess {
    std::string username;
    std::string access_token;
    std::string token_type;
    std::uint32_t expires_in = 0;
};

// The claims of the game access token.
struct MinecraftToken {
    std::string xuid;
};

// The profile id as the game services write it: exactly 32 hexadecimal digits.
struct SimpleUuid {
    static constexpr std::string_view kExpecting = "a UUID of 32 hexadecimal digits";
    template <class S>
    static json::ReadResult<void> read(S& src, uuid::Uuid& out) {
        if (src.peek() != json::Peek::String) return std::unexpected(src.invalid_type(kExpecting));
        auto s = src.string();
        if (!s) return std::unexpected(s.error());
        auto parsed = s->size() == 32 ? uuid::parse(*s) : std::nullopt;
        if (!parsed)
            return std::unexpected(
                src.here(json::msg::invalid_value(json::Found::of_string(*s), kExpecting)));
        out = *parsed;
        return {};
    }
};

}  // namespace

}  // namespace mossbell

template <>
struct json::Record<mossbell::MinecraftWithXblSuccess> {
    using T = mossbell::MinecraftWithXblSuccess;
    static constexpr std::string_view name = "MinecraftWithXblSuccess";
    static constexpr auto fields =
        std::tuple{field("username", &T::username, Presence::Required),
                   field("access_token", &T::access_token, Presence::Required),
                   field("token_type", &T::token_type, Presence::Required),
                   field("expires_in", &T::expires_in, Presence::Required)};
};

template <>
struct json::Record<mossbell::MinecraftToken> {
    using T = mossbell::MinecraftToken;
    static constexpr std::string_view name = "MinecraftToken";
    static constexpr auto fields = std::tuple{field("xuid", &T::xuid, Presence::Required)};
};

template <>
struct json::Record<mossbell::MinecraftProfileSuccess> {
    using T = mossbell::MinecraftProfileSuccess;
    static constexpr std::string_view name = "MinecraftProfileSuccess";
    static constexpr auto fields =
        std::tuple{field<mossbell::SimpleUuid>("id", &T::id, Presence::Required),
                   field("name", &T::name, Presence::Required)};
};

namespace mossbell {

namespace {

constexpr std::string_view kJson = "application/json";

// {"Properties":{"AuthMethod":"RPS","RpsTicket":"d=<token>","SiteName":…},"RelyingParty":…,"TokenType":"JWT"}
std::string user_auth_body(std::string_view ms_access_token) {
    std::string out;
    json::Writer w(out, json::Layout::Compact);
    w.begin_object();
    w.key("Properties");
    w.begin_object();
    w.key("AuthMethod");
    w.string("RPS");
    w.key("RpsTicket");
    w.string(fmt::format("d={}", ms_access_token));
    w.key("SiteName");
    w.string(vexora::build::kXboxSiteName);
    w.end_object();
    w.key("RelyingParty");
    w.string(vexora::build::kXboxUserRelyingParty);
    w.key("TokenType");
    w.string("JWT");
    w.end_object();
    return out;
}

// {"Properties":{"SandboxId":"RETAIL","UserTokens":[<token>]},"RelyingParty":…,"TokenType":"JWT"}
std::string xsts_body(std::string_view user_token) {
    std::string out;
    json::Writer w(out, json::Layout::Compact);
    w.begin_object();
    w.key("Properties");
    w.begin_object();
    w.key("SandboxId");
    w.string("RETAIL");
    w.key("UserTokens");
    w.begin_array();
    w.string(user_token);
    w.end_array();
    w.end_object();
    w.key("RelyingParty");
    w.string(vexora::build::kXstsRelyingParty);
    w.key("TokenType");
    w.string("JWT");
    w.end_object();
    return out;
}

std::string login_body(std::string_view uhs, std::string_view xsts_token) {
    std::string out;
    json::Writer w(out, json::Layout::Compact);
    w.begin_object();
    w.key("identityToken");
    w.string(fmt::format("XBL3.0 x={};{}", uhs, xsts_token));
    w.end_object();
    return out;
}

AuthError unknown(std::string text) { return AuthError{AuthError::Unknown{std::move(text)}}; }

std::expected<XblSuccess, AuthError> user_authentication(const platform::HttpClient& client,
                                                         const platform::Endpoints& endpoints,
                                                         std::string_view ms_access_token) {
    auto response = post(client, endpoints.xbox_user_auth + "/user/authenticate", kJson,
                         user_auth_body(ms_access_token));
    if (!response) return std::unexpected(std::move(response.error()));
    if (response->status != 200) return std::unexpected(invalid_status(response->status));
    return decode_reply<XblSuccess>(response->body);
}

std::expected<XblSuccess, AuthError> xsts_authorization(const platform::HttpClient& client,
                                                        const platform::Endpoints& endpoints,
                                                        std::string_view user_token) {
    auto response =
        post(client, endpoints.xbox_xsts + "/xsts/authorize", kJson, xsts_body(user_token));
    if (!response) return std::unexpected(std::move(response.error()));
    if (response->status == 401) {
        auto refused = decode_reply<XblError>(response->body);
        if (!refused) return std::unexpected(std::move(refused.error()));
        return std::unexpected(unknown(std::move(refused->message)));
    }
    if (response->status != 200) return std::unexpected(invalid_status(response->status));
    return decode_reply<XblSuccess>(response->body);
}

bool claims_agree(const XblSuccess& user, const XblSuccess& xsts) {
    return !user.display_claims.xui.empty() && user.display_claims.xui == xsts.display_claims.xui;
}

std::expected<MinecraftWithXblSuccess, AuthError> game_services_login(
    const platform::HttpClient& client, const platform::Endpoints& endpoints, std::string_view uhs,
    std::string_view xsts_token) {
    auto response = post(client, endpoints.game_services + "/authentication/login_with_xbox", kJson,
                         login_body(uhs, xsts_token));
    if (!response) return std::unexpected(std::move(response.error()));
    if (response->status != 200) return std::unexpected(invalid_status(response->status));
    return decode_reply<MinecraftWithXblSuccess>(response->body);
}

std::expected<std::string, AuthError> xbox_user_id(std::string_view game_token, std::int64_t now) {
    constexpr std::string_view kWhat = "game access token";
    auto claims = jwt_claims(game_token, now);
    if (!claims)
        return std::unexpected(
            internal(DecodeFailed{std::string(kWhat), std::move(claims.error())}));
    auto token = json::read_text<MinecraftToken>(*claims, json::TextOptions{.track_path = true});
    if (!token) {
        return std::unexpected(
            internal(DecodeFailed{std::string(kWhat), without_values(token.error().to_string())}));
    }
    return std::move(token->xuid);
}

}  // namespace

std::expected<MsaAccount, AuthError> xbox_minecraft_login(const platform::HttpClient& client,
                                                          const platform::Endpoints& endpoints,
                                                          std::string_view ms_access_token,
                                                          const MsaClock& clock) {
    auto user = user_authentication(client, endpoints, ms_access_token);
    if (!user) return std::unexpected(std::move(user.error()));
    auto xsts = xsts_authorization(client, endpoints, user->token);
    if (!xsts) return std::unexpected(std::move(xsts.error()));
    if (!claims_agree(*user, *xsts))
        return std::unexpected(unknown("Invalid or incoherent display claims."));

    auto login =
        game_services_login(client, endpoints, xsts->display_claims.xui.front().uhs, xsts->token);
    if (!login) return std::unexpected(std::move(login.error()));
    if (login->token_type != "Bearer")
        return std::unexpected(unknown("Unexpected token type: " + login->token_type));
    auto xuid = xbox_user_id(login->access_token, clock.now());
    if (!xuid) return std::unexpected(std::move(xuid.error()));

    auto profile = request_minecraft_profile(client, endpoints, login->access_token);
    if (!profile) return std::unexpected(std::move(profile.error()));
    MsaAccount account;
    account.access_token = std::move(login->access_token);
    account.uuid = profile->id;
    account.username = std::move(profile->name);
    account.xuid = std::move(*xuid);
    return account;
}

std::expected<MinecraftProfileSuccess, AuthError> request_minecraft_profile(
    const platform::HttpClient& client, const platform::Endpoints& endpoints,
    std::string_view access_token) {
    auto response = get(client, endpoints.game_services + "/minecraft/profile",
                        {{"Authorization", fmt::format("Bearer {}", access_token)}});
    if (!response) return std::unexpected(std::move(response.error()));
    switch (response->status) {
        case 200:
            return decode_reply<MinecraftProfileSuccess>(response->body);
        case 401:
            return std::unexpected(AuthError{AuthError::OutdatedToken{}});
        case 403:
            return std::unexpected(
                unknown(fmt::format("Forbidden access to {}, likely because the application lacks "
                                    "approval from Mojang.",
                                    vexora::build::kGameServicesHost)));
        case 404:
            return std::unexpected(AuthError{AuthError::DoesNotOwnGame{}});
        default:
            return std::unexpected(invalid_status(response->status));
    }
}

}  // namespace mossbell
