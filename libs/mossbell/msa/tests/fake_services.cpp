#include "fake_services.hpp"

#include <fmt/format.h>

namespace mossbell::testing {

std::string base64url(std::string_view bytes) {
    static constexpr std::string_view kDigits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    std::uint32_t bits = 0;
    int count = 0;
    for (const char c : bytes) {
        bits = (bits << 8) | static_cast<unsigned char>(c);
        count += 8;
        while (count >= 6) {
            count -= 6;
            out += kDigits[(bits >> count) & 63];
        }
    }
    if (count > 0) out += kDigits[(bits << (6 - count)) & 63];
    return out;
}

std::string make_jwt(std::string_view claims_json, std::string_view signature) {
    return base64url(R"({"alg":"RS256","typ":"JWT"})") + "." + base64url(claims_json) + "." +
           std::string(signature);
}

std::string game_token(std::string_view xuid) {
    return make_jwt(fmt::format(R"({{"xuid":"{}","exp":{},"nbf":{}}})", xuid, kFarFuture, kNow));
}

FakeServices::FakeServices() {
    auto handle = [this](const httplib::Request& req, httplib::Response& res) {
        Reply reply{404, "{}"};
        {
            std::lock_guard lock(mutex_);
            Received r{req.method, req.path, req.body, {}};
            for (const char* name : {"Content-Type", "Authorization", "User-Agent", "Accept"}) {
                if (req.has_header(name)) r.headers[name] = req.get_header_value(name);
            }
            received_.push_back(std::move(r));
            auto found = scripts_.find(req.path);
            if (found != scripts_.end() && !found->second.empty()) {
                reply = found->second.front();
                if (found->second.size() > 1) found->second.pop_front();
            }
        }
        res.status = reply.status;
        res.set_content(reply.body, "application/json");
    };
    server_.http.Post(".*", handle);
    server_.http.Get(".*", handle);
    if (!server_.start()) ADD_FAILURE() << "no local port";
}

void FakeServices::script(std::string_view path, std::vector<Reply> replies) {
    std::lock_guard lock(mutex_);
    scripts_[std::string(path)] = std::deque<Reply>(replies.begin(), replies.end());
}

void FakeServices::script_success() {
    script(kDeviceCodePath, {{200, device_code_reply()}});
    script(kTokenPath, {{200, token_reply()}});
    script(kUserAuthPath, {{200, xbl_reply("user-token", {"hash-1"})}});
    script(kXstsPath, {{200, xbl_reply("xsts-token", {"hash-1"})}});
    script(kLoginPath, {{200, login_reply(game_token())}});
    script(kProfilePath, {{200, profile_reply()}});
}

platform::Endpoints FakeServices::endpoints() const {
    platform::Endpoints e = platform::default_endpoints();
    e.microsoft_login = server_.url("/ms");
    e.xbox_user_auth = server_.url("/user");
    e.xbox_xsts = server_.url("/xsts");
    e.game_services = server_.url("/game");
    return e;
}

std::vector<Received> FakeServices::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

std::vector<std::string> FakeServices::paths() const {
    std::vector<std::string> out;
    for (const auto& r : received()) out.push_back(r.path);
    return out;
}

std::optional<Received> FakeServices::last(std::string_view path) const {
    std::optional<Received> out;
    for (const auto& r : received())
        if (r.path == path) out = r;
    return out;
}

std::string device_code_reply(std::uint32_t interval) {
    return fmt::format(
        R"({{"user_code":"ABCD-EFGH","device_code":"device-secret","verification_uri":"https://example.org/link",)"
        R"("expires_in":900,"interval":{},"message":"Enter the code"}})",
        interval);
}

std::string token_reply(std::string_view token_type, std::string_view scope) {
    return fmt::format(
        R"({{"token_type":"{}","scope":"{}","expires_in":3600,"ext_expires_in":3600,)"
        R"("access_token":"ms-access-secret","refresh_token":"ms-refresh-secret"}})",
        token_type, scope);
}

std::string token_refusal(std::string_view error, std::string_view description) {
    return fmt::format(
        R"({{"error":"{}","error_description":"{}","error_codes":[70016],"trace_id":"t","correlation_id":"c"}})",
        error, description);
}

std::string xbl_reply(std::string_view token, const std::vector<std::string>& hashes) {
    std::string xui;
    for (const auto& h : hashes)
        xui += fmt::format(R"({}{{"uhs":"{}","agg":"Adult"}})", xui.empty() ? "" : ",", h);
    return fmt::format(
        R"({{"IssueInstant":"2024-01-01T00:00:00.0Z","NotAfter":"2024-01-02T00:00:00Z","Token":"{}",)"
        R"("DisplayClaims":{{"xui":[{}]}}}})",
        token, xui);
}

std::string login_reply(std::string_view access_token, std::string_view token_type) {
    return fmt::format(
        R"({{"username":"00000000-aaaa","roles":[],"access_token":"{}","token_type":"{}","expires_in":86400}})",
        access_token, token_type);
}

std::string profile_reply(std::string_view id, std::string_view name) {
    return fmt::format(
        R"({{"id":"{}","name":"{}","skins":[{{"id":"s","state":"ACTIVE","url":"http://t/skin","variant":"CLASSIC"}}],)"
        R"("capes":[{{"id":"c","state":"INACTIVE","url":"http://t/cape","alias":"Migrator"}}]}})",
        id, name);
}

}  // namespace mossbell::testing
