#pragma once
// The device-code sign-in (RFC 8628) against the consumer tenant of the Microsoft identity
// platform: ask for a code ({microsoft_login}/consumers/oauth2/v2.0/devicecode), show it to
// the user, then poll the token endpoint until the user has confirmed it and turn the
// Microsoft token into a game session.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <tuple>

#include "json/record.hpp"
#include "mossbell/msa/auth_error.hpp"
#include "mossbell/msa/msa_account.hpp"
#include "mossbell/msa/sign_in_client.hpp"
#include "platform/endpoints.hpp"
#include "platform/http_client.hpp"

namespace mossbell {

// The sign-in settings.
struct MsaAuth {
    std::string app_id{configured_client_id()};  // the OAuth client id
    std::optional<std::string> mkt;              // a market code, sent only when set
};

// The device-code endpoint's reply (status 200).
struct MsDeviceAuthSuccess {
    std::string user_code;         // what the user confirms on the verification page
    std::string device_code;       // what the polling sends
    std::string verification_uri;  // the verification page
    std::uint32_t expires_in = 0;  // read, not used
    std::uint32_t interval = 0;    // seconds to wait before each poll
    std::string message;           // the service's instruction text for the user
};

// A pending authorisation: the reply and what every later request of this sign-in uses.
struct MsDeviceCodeFlow {
    MsDeviceAuthSuccess reply;
    platform::HttpClient client;  // built by request_device_code, used to the end
    std::string app_id;
    platform::Endpoints endpoints;
};

// The form body of the device-code request: client_id, scope, then mkt when set.
std::string device_code_form(const MsaAuth& auth);

// Builds the sign-in's client and asks for a device code. An empty app_id sends nothing and
// fails with Unknown(kMsaNotConfigured). Status other than 200: InvalidStatus; no answer or a
// reply that is not its record: Internal.
std::expected<MsDeviceCodeFlow, AuthError> request_device_code(
    const MsaAuth& auth, const platform::Endpoints& endpoints);

// Waits `interval` seconds, then asks the token endpoint, for as long as it answers
// "authorization_pending"; then runs xbox_minecraft_login and completes the session with the
// flow's app_id and the reply's refresh token. "authorization_declined": Declined;
// "expired_token": TimedOut; any other code: Unknown(error_description). No deadline of its
// own. The clock supplies the pause and the time the game token's expiry is checked against.
std::expected<MsaAccount, AuthError> wait_device_code_auth(const MsDeviceCodeFlow& flow,
                                                           const MsaClock& clock = {});

}  // namespace mossbell

template <>
struct json::Record<mossbell::MsDeviceAuthSuccess> {
    using T = mossbell::MsDeviceAuthSuccess;
    static constexpr std::string_view name = "MsDeviceAuthSuccess";
    static constexpr auto fields =
        std::tuple{field("user_code", &T::user_code, Presence::Required),
                   field("device_code", &T::device_code, Presence::Required),
                   field("verification_uri", &T::verification_uri, Presence::Required),
                   field("expires_in", &T::expires_in, Presence::Required),
                   field("interval", &T::interval, Presence::Required),
                   field("message", &T::message, Presence::Required)};
};
