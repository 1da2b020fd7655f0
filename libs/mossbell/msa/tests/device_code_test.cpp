#include "mossbell/msa/device_code.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_services.hpp"

namespace mossbell {
namespace {

using namespace testing;

constexpr std::string_view kClientId = "00000000-1111-2222-3333-444444444444";

MsaAuth auth() { return MsaAuth{std::string(kClientId), std::nullopt}; }

TEST(DeviceCodeForm, ClientIdScopeThenMarket) {
    EXPECT_EQ(
        device_code_form(auth()),
        "client_id=00000000-1111-2222-3333-444444444444&scope=XboxLive.signin+offline_access");
    EXPECT_EQ(device_code_form(MsaAuth{"c", "en-GB"}),
              "client_id=c&scope=XboxLive.signin+offline_access&mkt=en-GB");
}

TEST(RequestDeviceCode, ReadsTheReplyAndSendsTheForm) {
    FakeServices fake;
    fake.script(kDeviceCodePath, {{200, device_code_reply(5)}});
    auto flow = request_device_code(auth(), fake.endpoints());
    ASSERT_TRUE(flow) << flow.error().debug();
    EXPECT_EQ(flow->reply.user_code, "ABCD-EFGH");
    EXPECT_EQ(flow->reply.device_code, "device-secret");
    EXPECT_EQ(flow->reply.verification_uri, "https://example.org/link");
    EXPECT_EQ(flow->reply.expires_in, 900u);
    EXPECT_EQ(flow->reply.interval, 5u);
    EXPECT_EQ(flow->reply.message, "Enter the code");
    EXPECT_EQ(flow->app_id, kClientId);
    EXPECT_EQ(flow->endpoints, fake.endpoints());

    const auto sent = fake.last(kDeviceCodePath);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->method, "POST");
    EXPECT_EQ(
        sent->body,
        "client_id=00000000-1111-2222-3333-444444444444&scope=XboxLive.signin+offline_access");
    EXPECT_EQ(sent->headers.at("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(sent->headers.at("User-Agent"), "mossbell/0.9.2");
}

TEST(RequestDeviceCode, FailuresTable) {
    struct Case {
        std::string name;
        Reply reply;
        std::string debug;  // empty: accepted
    };
    const std::string no_message =
        R"({"user_code":"A","device_code":"d","verification_uri":"u","expires_in":1,"interval":1})";
    const std::vector<Case> cases = {
        {"extra keys",
         {200, R"({"user_code":"A","device_code":"d","verification_uri":"u","expires_in":1,)"
               R"("interval":0,"message":"m","verification_url":"x"})"},
         ""},
        {"missing message",
         {200, no_message},
         R"(Internal(Decode { what: "struct MsDeviceAuthSuccess", message: "missing field `message` at line 1 column 86" }))"},
        {"interval -1",
         {200, device_code_reply(0).replace(device_code_reply(0).find("\"interval\":0"), 12,
                                            "\"interval\":-1")},
         R"(Internal(Decode { what: "struct MsDeviceAuthSuccess", message: "interval: invalid value: an integer, expected u32 at line 1 column 131" }))"},
        {"interval 1.5",
         {200, device_code_reply(0).replace(device_code_reply(0).find("\"interval\":0"), 12,
                                            "\"interval\":1.5")},
         R"(Internal(Decode { what: "struct MsDeviceAuthSuccess", message: "interval: invalid type: a number, expected u32 at line 1 column 132" }))"},
        {"interval 4294967296",
         {200, device_code_reply(0).replace(device_code_reply(0).find("\"interval\":0"), 12,
                                            "\"interval\":4294967296")},
         R"(Internal(Decode { what: "struct MsDeviceAuthSuccess", message: "interval: invalid value: an integer, expected u32 at line 1 column 139" }))"},
        {"400 with a refusal", {400, token_refusal("invalid_client")}, "InvalidStatus(400)"},
        {"500", {500, ""}, "InvalidStatus(500)"},
    };
    FakeServices fake;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake.script(kDeviceCodePath, {c.reply});
        auto flow = request_device_code(auth(), fake.endpoints());
        if (c.debug.empty()) {
            EXPECT_TRUE(flow) << flow.error().debug();
        } else {
            ASSERT_FALSE(flow);
            EXPECT_EQ(flow.error().debug(), c.debug);
        }
    }
}

TEST(RequestDeviceCode, WithoutClientIdNothingIsSent) {
    FakeServices fake;
    fake.script_success();
    auto flow = request_device_code(MsaAuth{"", std::nullopt}, fake.endpoints());
    ASSERT_FALSE(flow);
    EXPECT_EQ(
        flow.error().debug(),
        R"x(Unknown("Microsoft sign-in is not configured in this build (no OAuth client id)"))x");
    EXPECT_TRUE(fake.received().empty());
}

class Polling : public ::testing::Test {
protected:
    Polling() { fake_.script_success(); }

    std::expected<MsaAccount, AuthError> poll(std::uint32_t interval) {
        fake_.script(kDeviceCodePath, {{200, device_code_reply(interval)}});
        auto flow = request_device_code(auth(), fake_.endpoints());
        EXPECT_TRUE(flow) << flow.error().debug();
        if (!flow) return std::unexpected(flow.error());
        return wait_device_code_auth(*flow, clock_.clock());
    }
    int token_requests() const {
        int n = 0;
        for (const auto& p : fake_.paths()) n += p == kTokenPath;
        return n;
    }

    FakeServices fake_;
    RecordingClock clock_;
};

TEST_F(Polling, PendingSeveralTimesThenTheSession) {
    fake_.script(kTokenPath, {{400, token_refusal("authorization_pending")},
                              {400, token_refusal("authorization_pending")},
                              {400, token_refusal("authorization_pending")},
                              {200, token_reply()}});
    auto account = poll(3);
    ASSERT_TRUE(account) << account.error().debug();
    EXPECT_EQ(account->app_id, kClientId);
    EXPECT_EQ(account->refresh_token, "ms-refresh-secret");
    EXPECT_EQ(account->access_token, game_token());
    EXPECT_EQ(account->uuid.simple(), kProfileId);
    EXPECT_EQ(account->username, "Steve");
    EXPECT_EQ(account->xuid, "2535400000000001");
    // A pause of the interval before every request, the first one included.
    EXPECT_EQ(clock_.pauses, std::vector<std::chrono::seconds>(4, std::chrono::seconds(3)));
    EXPECT_EQ(fake_.paths(),
              (std::vector<std::string>{
                  std::string(kDeviceCodePath), std::string(kTokenPath), std::string(kTokenPath),
                  std::string(kTokenPath), std::string(kTokenPath), std::string(kUserAuthPath),
                  std::string(kXstsPath), std::string(kLoginPath), std::string(kProfilePath)}));
    const auto sent = fake_.last(kTokenPath);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->body,
              "grant_type=urn%3Aietf%3Aparams%3Aoauth%3Agrant-type%3Adevice_code&"
              "client_id=00000000-1111-2222-3333-444444444444&device_code=device-secret");
    // The Microsoft access token went to user authentication.
    EXPECT_NE(fake_.last(kUserAuthPath)->body.find(R"("RpsTicket":"d=ms-access-secret")"),
              std::string::npos);
}

TEST_F(Polling, IntervalZeroPausesForNothing) {
    auto account = poll(0);
    ASSERT_TRUE(account) << account.error().debug();
    EXPECT_EQ(clock_.pauses, std::vector<std::chrono::seconds>{std::chrono::seconds(0)});
}

TEST_F(Polling, EndingsTable) {
    struct Case {
        std::string name;
        std::vector<Reply> replies;
        std::string debug;
    };
    const std::vector<Case> cases = {
        {"declined",
         {{400, token_refusal("authorization_pending")},
          {400, token_refusal("authorization_declined")}},
         "Declined"},
        {"expired", {{400, token_refusal("expired_token")}}, "TimedOut"},
        {"slow_down",
         {{400, token_refusal("slow_down", "Slow down.")}},
         R"(Unknown("Slow down."))"},
        {"codes compared exactly",
         {{400, token_refusal("Authorization_Pending", "odd")}},
         R"(Unknown("odd"))"},
        {"401", {{401, ""}}, "InvalidStatus(401)"},
        {"500 after pending",
         {{400, token_refusal("authorization_pending")}, {500, ""}},
         "InvalidStatus(500)"},
        {"400 that is no record",
         {{400, "Bad Request"}},
         R"(Internal(Decode { what: "struct MsAuthError", message: "expected value at line 1 column 1" }))"},
        {"lower-case token type",
         {{200, token_reply("bearer")}},
         R"(Unknown("Unexpected token type: bearer"))"},
        {"an extra scope",
         {{200, token_reply("Bearer", "XboxLive.signin offline_access")}},
         R"(Unknown("Unexpected scope: XboxLive.signin offline_access"))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake_.script(kTokenPath, c.replies);
        clock_.pauses.clear();
        auto account = poll(2);
        ASSERT_FALSE(account);
        EXPECT_EQ(account.error().debug(), c.debug);
        EXPECT_EQ(clock_.pauses.size(), c.replies.size());
        EXPECT_FALSE(fake_.last(kUserAuthPath).has_value()) << "the chain ran";
    }
}

TEST_F(Polling, ChainFailureEndsTheWait) {
    fake_.script(kProfilePath, {{404, ""}});
    auto account = poll(0);
    ASSERT_FALSE(account);
    EXPECT_EQ(account.error().debug(), "DoesNotOwnGame");
}

}  // namespace
}  // namespace mossbell
