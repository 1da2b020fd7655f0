#include "mossbell/msa/ms_token.hpp"

#include "mossbell/msa/requests.hpp"
#include "platform/url_encoding.hpp"

namespace mossbell {

namespace {

constexpr std::string_view kDeviceCodeGrantType = "urn:ietf:params:oauth:grant-type:device_code";

template <class... F>
struct Overload : F... {
    using F::operator()...;
};

}  // namespace

std::string token_form(const MsTokenRequest& grant) {
    return std::visit(
        Overload{
            [](const DeviceCodeGrant& g) {
                return platform::form_urlencoded({{"grant_type", kDeviceCodeGrantType},
                                                  {"client_id", g.client_id},
                                                  {"device_code", g.device_code}});
            },
            [](const RefreshTokenGrant& g) {
                std::vector<std::pair<std::string_view, std::string_view>> pairs{
                    {"grant_type", "refresh_token"}, {"client_id", g.client_id}};
                if (g.scope) pairs.emplace_back("scope", *g.scope);
                pairs.emplace_back("refresh_token", g.refresh_token);
                if (g.client_secret) pairs.emplace_back("client_secret", *g.client_secret);
                return platform::form_urlencoded(pairs);
            },
        },
        grant);
}

std::expected<MsTokenOutcome, AuthError> request_ms_token(const platform::HttpClient& client,
                                                          const platform::Endpoints& endpoints,
                                                          const MsTokenRequest& grant,
                                                          std::string_view expected_scope) {
    auto response = post(client, endpoints.microsoft_login + "/consumers/oauth2/v2.0/token",
                         "application/x-www-form-urlencoded", token_form(grant));
    if (!response) return std::unexpected(std::move(response.error()));
    if (response->status == 400) {
        auto refused = decode_reply<MsAuthError>(response->body);
        if (!refused) return std::unexpected(std::move(refused.error()));
        return MsTokenOutcome{std::move(*refused)};
    }
    if (response->status != 200) return std::unexpected(invalid_status(response->status));
    auto tokens = decode_reply<MsTokenSuccess>(response->body);
    if (!tokens) return std::unexpected(std::move(tokens.error()));
    if (tokens->token_type != "Bearer") {
        return std::unexpected(
            AuthError{AuthError::Unknown{"Unexpected token type: " + tokens->token_type}});
    }
    if (tokens->scope != expected_scope) {
        return std::unexpected(AuthError{AuthError::Unknown{"Unexpected scope: " + tokens->scope}});
    }
    return MsTokenOutcome{std::move(*tokens)};
}

}  // namespace mossbell
