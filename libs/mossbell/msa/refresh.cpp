#include "mossbell/msa/refresh.hpp"

#include "mossbell/msa/ms_token.hpp"
#include "mossbell/msa/sign_in_client.hpp"
#include "mossbell/msa/xbox_login.hpp"

namespace mossbell {

std::expected<void, AuthError> sync_refresh_account(MsaAccount& account,
                                                    const platform::Endpoints& endpoints) {
    // The session's own client id: a session saved under an earlier registration stays with it.
    if (account.app_id.empty())
        return std::unexpected(AuthError{AuthError::Unknown{std::string(kMsaNotConfigured)}});
    const platform::HttpClient client = sign_in_http_client();
    const MsTokenRequest grant = RefreshTokenGrant{account.app_id, account.refresh_token,
                                                   std::string(kMsaScope), std::nullopt};
    auto outcome = request_ms_token(client, endpoints, grant, kMsaGrantedScope);
    if (!outcome) return std::unexpected(std::move(outcome.error()));
    if (auto* refused = std::get_if<MsAuthError>(&*outcome)) {
        return std::unexpected(
            AuthError{AuthError::RefreshRejected{std::move(refused->error_description)}});
    }
    auto& tokens = std::get<MsTokenSuccess>(*outcome);
    auto renewed = xbox_minecraft_login(client, endpoints, tokens.access_token);
    if (!renewed) return std::unexpected(std::move(renewed.error()));
    // All at once, after every step has succeeded; xuid and app_id stay as they were.
    account.refresh_token = std::move(tokens.refresh_token);
    account.access_token = std::move(renewed->access_token);
    account.uuid = renewed->uuid;
    account.username = std::move(renewed->username);
    return {};
}

}  // namespace mossbell
