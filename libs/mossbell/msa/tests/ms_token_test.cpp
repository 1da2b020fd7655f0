#include "mossbell/msa/ms_token.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_services.hpp"
#include "mossbell/msa/requests.hpp"

namespace mossbell {
namespace {

using namespace testing;

TEST(TokenForm, GrantsInTheProtocolsOrder) {
    EXPECT_EQ(
        token_form(DeviceCodeGrant{"client-1", "dev/code+1"}),
        "grant_type=urn%3Aietf%3Aparams%3Aoauth%3Agrant-type%3Adevice_code&client_id=client-1&"
        "device_code=dev%2Fcode%2B1");
    EXPECT_EQ(token_form(RefreshTokenGrant{"client-1", "M.R3_B*x~y", std::nullopt, std::nullopt}),
              "grant_type=refresh_token&client_id=client-1&refresh_token=M.R3_B*x%7Ey");
    EXPECT_EQ(
        token_form(RefreshTokenGrant{"c", "r", "XboxLive.signin offline_access", "s&t=é"}),
        "grant_type=refresh_token&client_id=c&scope=XboxLive.signin+offline_access&refresh_token=r&"
        "client_secret=s%26t%3D%C3%A9");
}

// What request_ms_token makes of each reply of the token endpoint.
TEST(RequestMsToken, StatusAndDecodeTable) {
    struct Case {
        std::string name;
        Reply reply;
        std::string outcome;  // "success", "refusal <error>", or the AuthError's debug rendering
    };
    const std::vector<Case> cases = {
        {"200", {200, token_reply()}, "success"},
        {"200 without id_token, null id_token",
         {200,
          R"({"token_type":"Bearer","scope":"XboxLive.signin","expires_in":1,"access_token":"a",)"
          R"("refresh_token":"r","id_token":null})"},
         "success"},
        {"lower-case token type",
         {200, token_reply("bearer")},
         R"(Unknown("Unexpected token type: bearer"))"},
        {"token type checked before scope",
         {200, token_reply("MAC", "other")},
         R"(Unknown("Unexpected token type: MAC"))"},
        {"an extra scope",
         {200, token_reply("Bearer", "XboxLive.signin offline_access")},
         R"(Unknown("Unexpected scope: XboxLive.signin offline_access"))"},
        {"missing refresh token",
         {200,
          R"({"token_type":"Bearer","scope":"XboxLive.signin","expires_in":1,"access_token":"ms-access-secret"})"},
         R"(Internal(Decode { what: "struct MsTokenSuccess", message: "missing field `refresh_token` at line 1 column 98" }))"},
        {"a value of the wrong type",
         {200,
          R"({"token_type":"Bearer","scope":"XboxLive.signin","expires_in":"ms-access-secret"})"},
         R"(Internal(Decode { what: "struct MsTokenSuccess", message: "expires_in: invalid type: a string, expected u32 at line 1 column 80" }))"},
        {"not an object",
         {200, R"("ms-access-secret")"},
         R"(Internal(Decode { what: "struct MsTokenSuccess", message: "invalid type: a string, expected struct MsTokenSuccess at line 1 column 18" }))"},
        {"trailing characters",
         {200, token_reply() + "x"},
         R"(Internal(Decode { what: "struct MsTokenSuccess", message: "trailing characters at line 1 column 160" }))"},
        {"400 refusal", {400, token_refusal("invalid_grant")}, "refusal invalid_grant"},
        {"400 that is no record",
         {400, R"({"error":"invalid_request"})"},
         R"(Internal(Decode { what: "struct MsAuthError", message: "missing field `error_description` at line 1 column 27" }))"},
        {"401", {401, token_refusal("invalid_client")}, "InvalidStatus(401)"},
        {"500", {500, "oops"}, "InvalidStatus(500)"},
    };
    FakeServices fake;
    const auto client = sign_in_http_client();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake.script(kTokenPath, {c.reply});
        auto outcome =
            request_ms_token(client, fake.endpoints(), DeviceCodeGrant{"c", "d"}, kMsaGrantedScope);
        std::string got;
        if (!outcome) {
            got = outcome.error().debug();
            EXPECT_EQ(got.find("secret"), std::string::npos) << "a token in the error";
        } else if (auto* refused = std::get_if<MsAuthError>(&*outcome)) {
            got = "refusal " + refused->error;
            EXPECT_EQ(refused->error_description, "the description");
        } else {
            got = "success";
            EXPECT_EQ(std::get<MsTokenSuccess>(*outcome).refresh_token.empty(), false);
        }
        EXPECT_EQ(got, c.outcome);
    }
    const auto sent = fake.last(kTokenPath);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->method, "POST");
    EXPECT_EQ(sent->headers.at("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(sent->headers.at("User-Agent"), "mossbell/0.9.2");
    EXPECT_EQ(sent->body, token_form(DeviceCodeGrant{"c", "d"}));
}

TEST(RequestMsToken, NoAnswerIsInternal) {
    platform::Endpoints endpoints;
    {
        FakeServices fake;
        endpoints = fake.endpoints();
    }
    auto outcome = request_ms_token(sign_in_http_client(), endpoints, DeviceCodeGrant{"c", "d"},
                                    kMsaGrantedScope);
    ASSERT_FALSE(outcome);
    EXPECT_TRUE(outcome.error().debug().starts_with("Internal(Request("))
        << outcome.error().debug();
}

TEST(SignInClient, UserAgentTimeOutsAndStallGuard) {
    const platform::HttpClient client = sign_in_http_client();
    const auto& options = client.options();
    EXPECT_EQ(options.user_agent, "mossbell/0.9.2");
    EXPECT_EQ(options.connect_timeout, std::chrono::seconds(30));
    EXPECT_EQ(options.total_timeout, std::chrono::milliseconds(0));
    EXPECT_EQ(options.stall_timeout, std::chrono::seconds(60));
}

}  // namespace
}  // namespace mossbell
