#pragma once
// The four services of the sign-in on one local server, each below a path of its own
// (/ms, /user, /xsts, /game), answering what a test scripts and recording what they were sent.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mossbell/msa/sign_in_client.hpp"
#include "platform/endpoints.hpp"
#include "test_kit/local_server.hpp"

namespace mossbell::testing {

inline constexpr std::string_view kDeviceCodePath = "/ms/consumers/oauth2/v2.0/devicecode";
inline constexpr std::string_view kTokenPath = "/ms/consumers/oauth2/v2.0/token";
inline constexpr std::string_view kUserAuthPath = "/user/user/authenticate";
inline constexpr std::string_view kXstsPath = "/xsts/xsts/authorize";
inline constexpr std::string_view kLoginPath = "/game/authentication/login_with_xbox";
inline constexpr std::string_view kProfilePath = "/game/minecraft/profile";

inline constexpr std::int64_t kNow = 1'700'000'000;
// The refresh reads the system clock: its game tokens expire in 2096.
inline constexpr std::int64_t kFarFuture = 4'000'000'000;
inline constexpr std::string_view kProfileId = "0123456789abcdef0123456789abcdef";

struct Reply {
    int status = 200;
    std::string body;
};

struct Received {
    std::string method;
    std::string path;
    std::string body;
    std::map<std::string, std::string> headers;  // the ones a test looks at
};

// "x" + base64url without padding.
std::string base64url(std::string_view bytes);
// header.claims.signature with the claims given as JSON text.
std::string make_jwt(std::string_view claims_json, std::string_view signature = "c2lnbmF0dXJl");
// A game token with exp at kFarFuture and that xuid.
std::string game_token(std::string_view xuid = "2535400000000001");

class FakeServices {
public:
    FakeServices();
    FakeServices(const FakeServices&) = delete;
    // Stopped before the members its handlers use go away.
    ~FakeServices() { server_.stop(); }
    FakeServices& operator=(const FakeServices&) = delete;

    // The answers to a path in order; the last one repeats.
    void script(std::string_view path, std::vector<Reply> replies);
    // Every service answers a whole successful sign-in.
    void script_success();

    platform::Endpoints endpoints() const;
    std::vector<Received> received() const;
    std::vector<std::string> paths() const;
    std::optional<Received> last(std::string_view path) const;
    void stop() { server_.stop(); }

private:
    test_kit::LocalServer server_;
    mutable std::mutex mutex_;
    std::map<std::string, std::deque<Reply>, std::less<>> scripts_;
    std::vector<Received> received_;
};

// A clock fixed at kNow whose pauses are recorded, not slept.
struct RecordingClock {
    std::vector<std::chrono::seconds> pauses;
    std::int64_t now = kNow;
    MsaClock clock() {
        return MsaClock{[this] { return now; },
                        [this](std::chrono::seconds s) { pauses.push_back(s); }};
    }
};

// Replies of each service.
std::string device_code_reply(std::uint32_t interval = 0);
std::string token_reply(std::string_view token_type = "Bearer",
                        std::string_view scope = "XboxLive.signin");
std::string token_refusal(std::string_view error, std::string_view description = "the description");
std::string xbl_reply(std::string_view token, const std::vector<std::string>& hashes);
std::string login_reply(std::string_view access_token, std::string_view token_type = "Bearer");
std::string profile_reply(std::string_view id = kProfileId, std::string_view name = "Steve");

}  // namespace mossbell::testing
