#include "mossbell/msa/refresh.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_services.hpp"

namespace mossbell {
namespace {

using namespace testing;

MsaAccount saved_session() {
    MsaAccount account;
    account.app_id = "earlier-client-id";
    account.refresh_token = "old-refresh-secret";
    account.access_token = "old-game-secret";
    account.uuid = *uuid::parse("ffffffffffffffffffffffffffffffff");
    account.username = "OldName";
    account.xuid = "old-xuid";
    return account;
}

TEST(SyncRefreshAccount, RenewsTheFieldsItShould) {
    FakeServices fake;
    fake.script_success();
    fake.script(kProfilePath, {{200, profile_reply(kProfileId, "NewName")}});
    MsaAccount account = saved_session();
    auto renewed = sync_refresh_account(account, fake.endpoints());
    ASSERT_TRUE(renewed) << renewed.error().debug();

    MsaAccount expected = saved_session();
    expected.refresh_token = "ms-refresh-secret";
    expected.access_token = game_token();
    expected.uuid = *uuid::parse(kProfileId);
    expected.username = "NewName";
    EXPECT_EQ(account, expected);  // app_id and xuid as they were

    // The session's own client id, the scope asked for, and no client secret.
    const auto sent = fake.last(kTokenPath);
    ASSERT_TRUE(sent);
    EXPECT_EQ(
        sent->body,
        "grant_type=refresh_token&client_id=earlier-client-id&scope=XboxLive.signin+offline_access&"
        "refresh_token=old-refresh-secret");
    EXPECT_EQ(sent->headers.at("User-Agent"), "mossbell/0.9.2");
    EXPECT_EQ(fake.paths(),
              (std::vector<std::string>{std::string(kTokenPath), std::string(kUserAuthPath),
                                        std::string(kXstsPath), std::string(kLoginPath),
                                        std::string(kProfilePath)}));
    EXPECT_NE(fake.last(kUserAuthPath)->body.find("d=ms-access-secret"), std::string::npos);
}

TEST(SyncRefreshAccount, EveryFailureLeavesTheSessionAsItWas) {
    struct Case {
        std::string name;
        std::string_view path;
        Reply reply;
        std::string debug;
        std::size_t requests;
    };
    const std::vector<Case> cases = {
        {"revoked",
         kTokenPath,
         {400, token_refusal("invalid_grant", "AADSTS70000: The grant was revoked.")},
         R"(RefreshRejected("AADSTS70000: The grant was revoked."))",
         1},
        {"token endpoint 500", kTokenPath, {500, ""}, "InvalidStatus(500)", 1},
        {"the asked-for scope granted",
         kTokenPath,
         {200, token_reply("Bearer", "XboxLive.signin offline_access")},
         R"(Unknown("Unexpected scope: XboxLive.signin offline_access"))",
         1},
        {"a 400 that is no record",
         kTokenPath,
         {400, "{}"},
         R"(Internal(Decode { what: "struct MsAuthError", message: "missing field `error` at line 1 column 2" }))",
         1},
        {"user authentication 401", kUserAuthPath, {401, ""}, "InvalidStatus(401)", 2},
        {"XSTS refusal",
         kXstsPath,
         {401, R"({"Identity":"0","XErr":1,"Message":"banned","Redirect":""})"},
         R"(Unknown("banned"))",
         3},
        {"login 429", kLoginPath, {429, ""}, "InvalidStatus(429)", 4},
        {"profile 401", kProfilePath, {401, ""}, "OutdatedToken", 5},
        {"profile 404", kProfilePath, {404, ""}, "DoesNotOwnGame", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeServices fake;
        fake.script_success();
        fake.script(c.path, {c.reply});
        MsaAccount account = saved_session();
        auto renewed = sync_refresh_account(account, fake.endpoints());
        ASSERT_FALSE(renewed);
        EXPECT_EQ(renewed.error().debug(), c.debug);
        EXPECT_EQ(account, saved_session());
        EXPECT_EQ(fake.received().size(), c.requests);
    }
}

TEST(SyncRefreshAccount, NoConnectionOrNoClientId) {
    MsaAccount account = saved_session();
    platform::Endpoints endpoints;
    {
        FakeServices fake;
        endpoints = fake.endpoints();
    }
    auto down = sync_refresh_account(account, endpoints);
    ASSERT_FALSE(down);
    EXPECT_TRUE(down.error().debug().starts_with("Internal(Request(")) << down.error().debug();
    EXPECT_EQ(account, saved_session());

    FakeServices fake;
    fake.script_success();
    account.app_id.clear();
    const MsaAccount before = account;
    auto unconfigured = sync_refresh_account(account, fake.endpoints());
    ASSERT_FALSE(unconfigured);
    EXPECT_EQ(
        unconfigured.error().debug(),
        R"x(Unknown("Microsoft sign-in is not configured in this build (no OAuth client id)"))x");
    EXPECT_EQ(account, before);
    EXPECT_TRUE(fake.received().empty());
}

}  // namespace
}  // namespace mossbell
