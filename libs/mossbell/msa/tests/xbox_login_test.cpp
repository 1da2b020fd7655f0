#include "mossbell/msa/xbox_login.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_services.hpp"

namespace mossbell {
namespace {

using namespace testing;

class XboxLogin : public ::testing::Test {
protected:
    XboxLogin() { fake_.script_success(); }

    std::expected<MsaAccount, AuthError> login() {
        return xbox_minecraft_login(client_, fake_.endpoints(), "ms-access-secret", clock_.clock());
    }
    // The outcome as one text: the session's four fields, or the error's debug rendering.
    std::string outcome() {
        auto account = login();
        if (!account) return account.error().debug();
        EXPECT_TRUE(account->app_id.empty());
        EXPECT_TRUE(account->refresh_token.empty());
        return fmt::format("{} {} {}", account->uuid.simple(), account->username, account->xuid);
    }

    FakeServices fake_;
    RecordingClock clock_;
    platform::HttpClient client_ = sign_in_http_client();
};

TEST_F(XboxLogin, FourStepsAndWhatEachWasSent) {
    fake_.script(kUserAuthPath, {{200, xbl_reply("user-token", {"hash-1", "hash-2"})}});
    fake_.script(kXstsPath, {{200, xbl_reply("xsts-token", {"hash-1", "hash-2"})}});
    auto account = login();
    ASSERT_TRUE(account) << account.error().debug();
    EXPECT_EQ(account->access_token, game_token());
    EXPECT_EQ(account->uuid.simple(), kProfileId);
    EXPECT_EQ(account->username, "Steve");
    EXPECT_EQ(account->xuid, "2535400000000001");
    EXPECT_TRUE(account->app_id.empty() && account->refresh_token.empty());

    const auto received = fake_.received();
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(received[0].path, kUserAuthPath);
    EXPECT_EQ(
        received[0].body,
        R"({"Properties":{"AuthMethod":"RPS","RpsTicket":"d=ms-access-secret","SiteName":"user.auth.xboxlive.com"},)"
        R"("RelyingParty":"http://auth.xboxlive.com","TokenType":"JWT"})");
    EXPECT_EQ(received[1].path, kXstsPath);
    EXPECT_EQ(received[1].body,
              R"({"Properties":{"SandboxId":"RETAIL","UserTokens":["user-token"]},)"
              R"("RelyingParty":"rp://api.minecraftservices.com/","TokenType":"JWT"})");
    EXPECT_EQ(received[2].path, kLoginPath);
    EXPECT_EQ(received[2].body, R"({"identityToken":"XBL3.0 x=hash-1;xsts-token"})");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(received[i].method, "POST");
        EXPECT_EQ(received[i].headers.at("Content-Type"), "application/json");
        EXPECT_FALSE(received[i].headers.contains("Authorization"));
    }
    EXPECT_EQ(received[3].method, "GET");
    EXPECT_EQ(received[3].path, kProfilePath);
    EXPECT_EQ(received[3].headers.at("Authorization"), "Bearer " + game_token());
    for (const auto& r : received) EXPECT_EQ(r.headers.at("User-Agent"), "mossbell/0.9.2");
}

TEST_F(XboxLogin, UserAuthenticationAndXstsTable) {
    struct Case {
        std::string name;
        Reply user;
        Reply xsts;
        std::string outcome;
    };
    const std::string ok = fmt::format("{} Steve 2535400000000001", kProfileId);
    const Reply user_ok{200, xbl_reply("user-token", {"hash-1"})};
    const Reply xsts_ok{200, xbl_reply("xsts-token", {"hash-1"})};
    const std::vector<Case> cases = {
        {"200 twice", user_ok, xsts_ok, ok},
        {"user authentication 401 is only a status",
         {401, R"({"Identity":"0","XErr":2148916233,"Message":"m","Redirect":"r"})"},
         xsts_ok,
         "InvalidStatus(401)"},
        {"user authentication 500", {500, ""}, xsts_ok, "InvalidStatus(500)"},
        {"user authentication without NotAfter",
         {200,
          R"({"IssueInstant":"i","Token":"user-token","DisplayClaims":{"xui":[{"uhs":"h"}]}})"},
         xsts_ok,
         R"(Internal(Decode { what: "struct XblSuccess", message: "missing field `NotAfter` at line 1 column 79" }))"},
        {"XSTS 401 with a complete XblError",
         user_ok,
         {401,
          R"({"Identity":"0","XErr":2148916238,"Message":"","Redirect":"https://example.org"})"},
         R"(Unknown(""))"},
        {"XSTS 401 with a message",
         user_ok,
         {401, R"({"Identity":"0","XErr":0,"Message":"Child account","Redirect":""})"},
         R"(Unknown("Child account"))"},
        {"XSTS 401 without Redirect",
         user_ok,
         {401, R"({"Identity":"0","XErr":2148916233,"Message":"m"})"},
         R"(Internal(Decode { what: "struct XblError", message: "missing field `Redirect` at line 1 column 48" }))"},
        {"XSTS 401 with XErr beyond u32",
         user_ok,
         {401, R"({"Identity":"0","XErr":4294967296,"Message":"m","Redirect":"r"})"},
         R"(Internal(Decode { what: "struct XblError", message: "XErr: invalid value: an integer, expected u32 at line 1 column 33" }))"},
        {"XSTS 403", user_ok, {403, ""}, "InvalidStatus(403)"},
        {"user list empty",
         {200, xbl_reply("user-token", {})},
         {200, xbl_reply("xsts-token", {})},
         R"(Unknown("Invalid or incoherent display claims."))"},
        {"lists of different lengths",
         user_ok,
         {200, xbl_reply("xsts-token", {"hash-1", "hash-2"})},
         R"(Unknown("Invalid or incoherent display claims."))"},
        {"a hash differs",
         {200, xbl_reply("user-token", {"hash-1", "hash-2"})},
         {200, xbl_reply("xsts-token", {"hash-1", "hash-X"})},
         R"(Unknown("Invalid or incoherent display claims."))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake_.script(kUserAuthPath, {c.user});
        fake_.script(kXstsPath, {c.xsts});
        EXPECT_EQ(outcome(), c.outcome);
    }
}

TEST_F(XboxLogin, GameServicesLoginAndTokenTable) {
    struct Case {
        std::string name;
        Reply login;
        std::int64_t now = kNow;
        std::string outcome;
    };
    const std::string ok = fmt::format("{} Steve 2535400000000001", kProfileId);
    auto token = [](std::string_view claims, std::string_view signature = "c2ln") {
        return login_reply(make_jwt(claims, signature));
    };
    const std::string claims = fmt::format(R"({{"xuid":"77","exp":{}}})", kNow);
    const std::vector<Case> cases = {
        {"200", {200, login_reply(game_token())}, kNow, ok},
        {"500", {500, ""}, kNow, "InvalidStatus(500)"},
        {"lower-case bearer",
         {200, login_reply(game_token(), "bearer")},
         kNow,
         R"(Unknown("Unexpected token type: bearer"))"},
        {"expires_in beyond u32",
         {200,
          R"({"username":"u","access_token":"a","token_type":"Bearer","expires_in":4294967296})"},
         kNow,
         R"(Internal(Decode { what: "struct MinecraftWithXblSuccess", message: "expires_in: invalid value: an integer, expected u32 at line 1 column 80" }))"},
        {"a forged signature",
         {200, token(claims, "Zm9yZ2Vk")},
         kNow,
         fmt::format("{} Steve 77", kProfileId)},
        {"an empty signature",
         {200, token(claims, "")},
         kNow,
         fmt::format("{} Steve 77", kProfileId)},
        {"two segments",
         {200, login_reply(make_jwt(claims).substr(0, make_jwt(claims).rfind('.')))},
         kNow,
         R"(Internal(Decode { what: "game access token", message: "the token does not have three segments" }))"},
        {"four segments",
         {200, login_reply(make_jwt(claims) + ".x")},
         kNow,
         R"(Internal(Decode { what: "game access token", message: "the token does not have three segments" }))"},
        {"claims not base64url",
         {200, login_reply(base64url(R"({"alg":"none"})") + ".%%%.c2ln")},
         kNow,
         R"(Internal(Decode { what: "game access token", message: "the claims segment is not base64url" }))"},
        {"exp 59 s in the past",
         {200, token(claims)},
         kNow + 59,
         fmt::format("{} Steve 77", kProfileId)},
        {"exp 60 s in the past",
         {200, token(claims)},
         kNow + 60,
         fmt::format("{} Steve 77", kProfileId)},
        {"exp 61 s in the past",
         {200, token(claims)},
         kNow + 61,
         R"(Internal(Decode { what: "game access token", message: "the token has expired" }))"},
        {"no exp",
         {200, token(R"({"xuid":"77"})")},
         kNow,
         R"(Internal(Decode { what: "game access token", message: "missing claim `exp`" }))"},
        {"xuid a number",
         {200, token(fmt::format(R"({{"xuid":2535400000000001,"exp":{}}})", kNow))},
         kNow,
         R"(Internal(Decode { what: "game access token", message: "xuid: invalid type: an integer, expected a string at line 1 column 24" }))"},
        {"no xuid",
         {200, token(fmt::format(R"({{"exp":{}}})", kNow))},
         kNow,
         R"(Internal(Decode { what: "game access token", message: "missing field `xuid` at line 1 column 18" }))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake_.script(kLoginPath, {c.login});
        clock_.now = c.now;
        EXPECT_EQ(outcome(), c.outcome);
    }
}

TEST_F(XboxLogin, ProfileTable) {
    struct Case {
        Reply reply;
        std::string outcome;
    };
    const std::vector<Case> cases = {
        {{200, profile_reply()}, fmt::format("{} Steve", kProfileId)},
        {{200, profile_reply("0123456789ABCDEF0123456789ABCDEF", "Alex")},
         fmt::format("{} Alex", kProfileId)},
        {{200, profile_reply("01234567-89ab-cdef-0123-456789abcdef")},
         R"(Internal(Decode { what: "struct MinecraftProfileSuccess", message: "id: invalid value: a string, expected a UUID of 32 hexadecimal digits at line 1 column 44" }))"},
        {{200, R"({"id":"0123456789abcdef0123456789abcdef"})"},
         R"(Internal(Decode { what: "struct MinecraftProfileSuccess", message: "missing field `name` at line 1 column 41" }))"},
        {{401, ""}, "OutdatedToken"},
        {{403, ""},
         R"(Unknown("Forbidden access to api.minecraftservices.com, likely because the application lacks approval from Mojang."))"},
        {{404, ""}, "DoesNotOwnGame"},
        {{500, ""}, "InvalidStatus(500)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome);
        fake_.script(kProfilePath, {c.reply});
        auto profile = request_minecraft_profile(client_, fake_.endpoints(), "game-secret");
        EXPECT_EQ(profile ? fmt::format("{} {}", profile->id.simple(), profile->name)
                          : profile.error().debug(),
                  c.outcome);
        // Inside the whole login too: its failure is the login's.
        if (!profile) {
            EXPECT_EQ(outcome(), c.outcome);
        }
    }
    EXPECT_EQ(fake_.last(kProfilePath)->headers.at("Authorization"), "Bearer " + game_token());
}

}  // namespace
}  // namespace mossbell
