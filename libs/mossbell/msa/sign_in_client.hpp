#pragma once
// What every step of the Microsoft sign-in shares: its HTTP client, its clock and the text of
// a build that has no OAuth client id.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/http_client.hpp"

namespace mossbell {

// A build without an OAuth client id sends no request: the device-code request and the
// refresh fail at once with AuthError::Unknown holding this text.
inline constexpr std::string_view kMsaNotConfigured =
    "Microsoft sign-in is not configured in this build (no OAuth client id)";

// The build's OAuth client id and the name Microsoft's pages show for it; both may be empty.
std::string_view configured_client_id();
std::string_view configured_app_name();

// User-Agent "mossbell/0.9.2", connect time-out 30 s, no overall time-out, and a stall guard:
// a request gives up once no byte has moved for 60 s (the refresh runs under the accounts
// lock, which a silent server must not hold for ever).
platform::HttpClient sign_in_http_client();

// Where the steps read the time and wait. Tests put their own; empty members use the system.
struct MsaClock {
    std::function<std::int64_t()> unix_seconds;           // now, in seconds since 1970
    std::function<void(std::chrono::seconds)> sleep_for;  // the polling's pause

    std::int64_t now() const;
    void sleep(std::chrono::seconds span) const;
};

}  // namespace mossbell
