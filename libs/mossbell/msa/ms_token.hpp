#pragma once
// One request to the Microsoft identity platform's token endpoint
// ({microsoft_login}/consumers/oauth2/v2.0/token), with the device-code or the refresh-token
// grant. The caller decides what a refusal (HTTP 400) means.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>

#include "json/record.hpp"
#include "mossbell/msa/auth_error.hpp"
#include "platform/endpoints.hpp"
#include "platform/http_client.hpp"

namespace mossbell {

inline constexpr std::string_view kMsaScope = "XboxLive.signin offline_access";  // asked for
inline constexpr std::string_view kMsaGrantedScope = "XboxLive.signin";          // required

struct DeviceCodeGrant {
    std::string client_id;
    std::string device_code;
};

struct RefreshTokenGrant {
    std::string client_id;
    std::string refresh_token;
    std::optional<std::string> scope;
    std::optional<std::string> client_secret;
};

using MsTokenRequest = std::variant<DeviceCodeGrant, RefreshTokenGrant>;

// The reply with status 200.
struct MsTokenSuccess {
    std::string token_type;
    std::string scope;
    std::uint32_t expires_in = 0;
    std::string access_token;
    std::string refresh_token;
    std::optional<std::string> id_token;
};

// The reply with status 400: the endpoint refused the grant.
struct MsAuthError {
    std::string error;  // the OAuth error code
    std::string error_description;
    std::string trace_id;
    std::string correlation_id;
    std::optional<std::string> error_uri;
};

using MsTokenOutcome = std::variant<MsTokenSuccess, MsAuthError>;

// The form body of a grant, pairs in the protocol's order, absent options left out.
std::string token_form(const MsTokenRequest& grant);

// POSTs the grant through `client`. 200: the reply, after its token type ("Bearer", byte for
// byte) and scope (exactly `expected_scope`) are checked (Unknown "Unexpected token type: {}",
// "Unexpected scope: {}"); 400: the refusal; another status: InvalidStatus; no answer or a
// body that is not its record: Internal.
std::expected<MsTokenOutcome, AuthError> request_ms_token(const platform::HttpClient& client,
                                                          const platform::Endpoints& endpoints,
                                                          const MsTokenRequest& grant,
                                                          std::string_view expected_scope);

}  // namespace mossbell

template <>
struct json::Record<mossbell::MsTokenSuccess> {
    using T = mossbell::MsTokenSuccess;
    static constexpr std::string_view name = "MsTokenSuccess";
    static constexpr auto fields =
        std::tuple{field("token_type", &T::token_type, Presence::Required),
                   field("scope", &T::scope, Presence::Required),
                   field("expires_in", &T::expires_in, Presence::Required),
                   field("access_token", &T::access_token, Presence::Required),
                   field("refresh_token", &T::refresh_token, Presence::Required),
                   field("id_token", &T::id_token, Presence::Optional)};
};

template <>
struct json::Record<mossbell::MsAuthError> {
    using T = mossbell::MsAuthError;
    static constexpr std::string_view name = "MsAuthError";
    static constexpr auto fields =
        std::tuple{field("error", &T::error, Presence::Required),
                   field("error_description", &T::error_description, Presence::Required),
                   field("trace_id", &T::trace_id, Presence::Required),
                   field("correlation_id", &T::correlation_id, Presence::Required),
                   field("error_uri", &T::error_uri, Presence::Optional)};
};
