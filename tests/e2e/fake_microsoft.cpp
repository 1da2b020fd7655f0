#include "fake_microsoft.hpp"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <thread>

namespace e2e {

namespace {

using Json = nlohmann::ordered_json;

std::string base64url(std::string_view bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (unsigned char c : bytes) {
        bits = (bits << 8) | c;
        count += 8;
        while (count >= 6) {
            count -= 6;
            out += kDigits[(bits >> count) & 0x3f];
        }
    }
    if (count > 0) out += kDigits[(bits << (6 - count)) & 0x3f];
    return out;
}

std::string n_text(int n) { return std::to_string(n); }
std::string ms_access(int n) { return "ms-access-" + n_text(n) + "-clear"; }
std::string xbl_token(int n) { return "xbl-user-" + n_text(n) + "-clear"; }
std::string xsts_token(int n) { return "xsts-" + n_text(n) + "-clear"; }
std::string device_code(int n) { return "device-" + n_text(n) + "-code"; }

void json_reply(httplib::Response& res, int status, const Json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

Json xbl_reply(const std::string& token, int n) {
    return Json{{"IssueInstant", "2024-01-01T00:00:00.0000000Z"},
                {"NotAfter", "2024-01-02T00:00:00.0000000Z"},
                {"Token", token},
                {"DisplayClaims", {{"xui", Json::array({{{"uhs", "uhs-" + n_text(n)}}})}}}};
}

}  // namespace

FakeMicrosoft::FakeMicrosoft() {
    server_.http.Post(
        ".*", [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); });
    server_.http.Get(
        ".*", [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); });
    started_ = server_.start();
}

std::string FakeMicrosoft::endpoints_json() const {
    return Json{{"microsoft_login", base() + "/ms"},
                {"xbox_user_auth", base() + "/xbl"},
                {"xbox_xsts", base() + "/xsts"},
                {"game_services", base() + "/game"}}
        .dump();
}

void FakeMicrosoft::script(const Script& s) {
    std::lock_guard lock(mutex_);
    script_ = s;
}

std::string FakeMicrosoft::profile_id(int n) {
    return fmt::format("00000000000040008000{:012x}", n);
}
std::string FakeMicrosoft::player_uuid(int n) {
    return fmt::format("00000000-0000-4000-8000-{:012x}", n);
}

std::string FakeMicrosoft::game_token(int n, int player) {
    // Far in the future: the harness checks `exp` against its own clock.
    const std::string claims = Json{{"xuid", xuid(player)}, {"exp", 4102444800}}.dump();
    return base64url(R"({"alg":"RS256","typ":"JWT"})") + "." + base64url(claims) + "." +
           base64url("signature-" + n_text(n));
}

std::string FakeMicrosoft::game_token(int n) const {
    std::lock_guard lock(mutex_);
    auto player = players_.find(n);
    return game_token(n, player != players_.end() ? player->second : n);
}

std::vector<std::string> FakeMicrosoft::tokens(int n) const {
    return {ms_access(n),  refresh_token(n), xbl_token(n),
            xsts_token(n), game_token(n),    device_code(n)};
}

std::map<std::string, std::vector<std::string>> FakeMicrosoft::bodies() const {
    std::lock_guard lock(mutex_);
    return bodies_;
}

int FakeMicrosoft::requests() const {
    std::lock_guard lock(mutex_);
    int count = 0;
    for (const auto& [path, list] : bodies_) count += static_cast<int>(list.size());
    return count;
}

void FakeMicrosoft::answer(const httplib::Request& req, httplib::Response& res) {
    std::unique_lock lock(mutex_);
    bodies_[req.path].push_back(
        req.path == "/game/minecraft/profile" ? req.get_header_value("Authorization") : req.body);
    // The sign-in whose token the request carries.
    auto sign_in = [&](auto token_of) {
        for (int n = 1; n <= codes_; ++n)
            if (req.body.find(token_of(n)) != std::string::npos ||
                req.get_header_value("Authorization") == "Bearer " + token_of(n))
                return n;
        return 0;
    };

    if (req.path == "/ms/consumers/oauth2/v2.0/devicecode") {
        if (script_.device_code_status != 200) {
            res.status = script_.device_code_status;
            res.set_content("{}", "application/json");
            return;
        }
        const int n = ++codes_;
        players_[n] = script_.player != 0 ? script_.player : n;
        json_reply(res, 200,
                   Json{{"user_code", user_code(n)},
                        {"device_code", device_code(n)},
                        {"verification_uri", base() + "/verify"},
                        {"expires_in", 900},
                        {"interval", 0},
                        {"message", fmt::format("To sign in, open {}/verify and enter the code {}.",
                                                base(), user_code(n))}});
        return;
    }
    if (req.path == "/ms/consumers/oauth2/v2.0/token") {
        int n = sign_in(device_code);
        const bool refresh = n == 0;
        if (refresh) n = sign_in(refresh_token);
        if (n == 0) {
            json_reply(res, 400,
                       {{"error", "invalid_grant"},
                        {"error_description", "unknown grant"},
                        {"trace_id", "t"},
                        {"correlation_id", "c"}});
            return;
        }
        auto refuse = [&](const std::string& code) {
            json_reply(res, 400,
                       {{"error", code},
                        {"error_description", code + " for this code"},
                        {"trace_id", "t"},
                        {"correlation_id", "c"}});
        };
        if (!refresh) {
            if (codes_ < script_.wait_for_codes) {
                lock.unlock();
                std::this_thread::sleep_for(
                    std::chrono::milliseconds(20));  // the polls come with no interval
                refuse("authorization_pending");
                return;
            }
            if (++polls_[n] <= script_.pending_polls) {
                refuse("authorization_pending");
                return;
            }
            if (!script_.poll_outcome.empty()) {
                refuse(script_.poll_outcome);
                return;
            }
        }
        json_reply(res, 200,
                   Json{{"token_type", "Bearer"},
                        {"scope", "XboxLive.signin"},
                        {"expires_in", 3600},
                        {"access_token", ms_access(n)},
                        {"refresh_token", refresh_token(n)}});
        return;
    }
    if (req.path == "/xbl/user/authenticate") {
        if (int n = sign_in(ms_access)) return json_reply(res, 200, xbl_reply(xbl_token(n), n));
    } else if (req.path == "/xsts/xsts/authorize") {
        if (int n = sign_in(xbl_token)) return json_reply(res, 200, xbl_reply(xsts_token(n), n));
    } else if (req.path == "/game/authentication/login_with_xbox") {
        if (int n = sign_in(xsts_token)) {
            return json_reply(
                res, 200,
                Json{{"username", "00000000-0000-0000-0000-00000000000" + n_text(n % 10)},
                     {"roles", Json::array()},
                     {"access_token", game_token(n, players_[n])},
                     {"token_type", "Bearer"},
                     {"expires_in", 86400}});
        }
    } else if (req.path == "/game/minecraft/profile") {
        if (int n = sign_in([&](int i) { return game_token(i, players_[i]); })) {
            const bool first = ++profiles_[n] == 1;
            if (!first && script_.later_profile_status != 200) {
                res.status = script_.later_profile_status;
                return;
            }
            const int player = players_[n];
            return json_reply(res, 200,
                              Json{{"id", profile_id(player)},
                                   {"name", first ? polled_name(player) : profile_name(player)},
                                   {"skins", Json::array()},
                                   {"capes", Json::array()}});
        }
        res.status = 401;
        return;
    }
    res.status = 404;
}

}  // namespace e2e
