#include "mossbell/msa/device_code.hpp"

#include <chrono>

#include "mossbell/msa/ms_token.hpp"
#include "mossbell/msa/requests.hpp"
#include "mossbell/msa/xbox_login.hpp"
#include "platform/url_encoding.hpp"

namespace mossbell {

std::string device_code_form(const MsaAuth& auth) {
    std::vector<std::pair<std::string_view, std::string_view>> pairs{{"client_id", auth.app_id},
                                                                     {"scope", kMsaScope}};
    if (auth.mkt) pairs.emplace_back("mkt", *auth.mkt);
    return platform::form_urlencoded(pairs);
}

std::expected<MsDeviceCodeFlow, AuthError> request_device_code(
    const MsaAuth& auth, const platform::Endpoints& endpoints) {
    if (auth.app_id.empty())
        return std::unexpected(AuthError{AuthError::Unknown{std::string(kMsaNotConfigured)}});
    platform::HttpClient client = sign_in_http_client();
    auto response = post(client, endpoints.microsoft_login + "/consumers/oauth2/v2.0/devicecode",
                         "application/x-www-form-urlencoded", device_code_form(auth));
    if (!response) return std::unexpected(std::move(response.error()));
    if (response->status != 200) return std::unexpected(invalid_status(response->status));
    auto reply = decode_reply<MsDeviceAuthSuccess>(response->body);
    if (!reply) return std::unexpected(std::move(reply.error()));
    return MsDeviceCodeFlow{std::move(*reply), std::move(client), auth.app_id, endpoints};
}

std::expected<MsaAccount, AuthError> wait_device_code_auth(const MsDeviceCodeFlow& flow,
                                                           const MsaClock& clock) {
    const MsTokenRequest grant = DeviceCodeGrant{flow.app_id, flow.reply.device_code};
    for (;;) {
        clock.sleep(std::chrono::seconds(flow.reply.interval));
        auto outcome = request_ms_token(flow.client, flow.endpoints, grant, kMsaGrantedScope);
        if (!outcome) return std::unexpected(std::move(outcome.error()));
        if (auto* refused = std::get_if<MsAuthError>(&*outcome)) {
            if (refused->error == "authorization_pending") continue;
            if (refused->error == "authorization_declined")
                return std::unexpected(AuthError{AuthError::Declined{}});
            if (refused->error == "expired_token")
                return std::unexpected(AuthError{AuthError::TimedOut{}});
            return std::unexpected(
                AuthError{AuthError::Unknown{std::move(refused->error_description)}});
        }
        auto& tokens = std::get<MsTokenSuccess>(*outcome);
        auto account =
            xbox_minecraft_login(flow.client, flow.endpoints, tokens.access_token, clock);
        if (!account) return std::unexpected(std::move(account.error()));
        account->app_id = flow.app_id;
        account->refresh_token = std::move(tokens.refresh_token);
        return std::move(*account);
    }
}

}  // namespace mossbell
