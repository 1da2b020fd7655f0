// A Microsoft account from end to end: signed in against the fake Microsoft services, the game
// launched with its session, and in a later run its session renewed with the saved refresh
// token. No clear token is ever written below the sandbox.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "fake_microsoft.hpp"
#include "launch_fixture.hpp"
#include "test_kit/files.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class MicrosoftLaunch : public LaunchFixture {
protected:
    void SetUp() override {
        LaunchFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(microsoft_.started());
        sandbox_.env.emplace_back("VEXORA_HARNESS_MSA_CLIENT_ID",
                                  "00000000-0000-4000-8000-00000000c1d0");
        fixture_ = make_version_fixture(server_.base(), {.client_jar = game_jar_});
        const std::string base = microsoft_.base();
        serve({}, {{"microsoft_login", base + "/ms"},
                   {"xbox_user_auth", base + "/xbl"},
                   {"xbox_xsts", base + "/xsts"},
                   {"game_services", base + "/game"}});
    }

    // Every file below the sandbox, searched for the clear tokens of sign-in 1.
    void expect_no_clear_token() const {
        for (const auto& entry : fs::recursive_directory_iterator(root_)) {
            if (!entry.is_regular_file()) continue;
            // The game's own output is the one place the launcher does not control.
            if (entry.path().filename() == "game_output.log") continue;
            const std::string bytes = test_kit::contents(entry.path());
            for (const std::string& token : microsoft_.tokens(1))
                EXPECT_EQ(bytes.find(token), std::string::npos) << token << " in " << entry.path();
        }
    }

    FakeMicrosoft microsoft_;
};

TEST_F(MicrosoftLaunch, SignedInPlayerLaunchesWithItsSessionAndIsRenewedAfterARestart) {
    Dispatch& d = dispatch();
    const std::size_t from = d.mark();
    ASSERT_EQ(d.ok("start_microsoft_login"), Json(nullptr));
    std::optional<std::size_t> done;
    for (std::size_t next = from;;) {
        auto at = d.wait_event("auth://microsoft", "", next, 60s);
        ASSERT_TRUE(at) << d.transcript();
        const Json payload = d.parsed(*at)["payload"];
        ASSERT_NE(payload["phase"], "error") << payload.dump();
        if (payload["phase"] == "done") {
            done = at;
            break;
        }
        next = *at + 1;
    }
    const std::string account_id = FakeMicrosoft::player_uuid(1);
    Json accounts = d.ok("get_accounts");
    EXPECT_EQ(accounts["selected"], account_id) << accounts.dump();

    const std::string id =
        create_instance("Signed In", fixture_.child_id, "vanilla", "", [](Json&) {});
    const LaunchEvents events = launch(id);
    ASSERT_NE(events.exited.find(R"("started":true)"), std::string::npos)
        << events.exited << d.transcript();
    const GameOutput game = game_output(id);
    auto value_of = [&](const std::string& flag) -> std::string {
        for (std::size_t i = 0; i + 1 < game.args.size(); ++i)
            if (game.args[i] == flag) return game.args[i + 1];
        return "<absent>";
    };
    EXPECT_EQ(value_of("--userType"), "msa");
    EXPECT_EQ(value_of("--uuid"), FakeMicrosoft::profile_id(1));
    EXPECT_EQ(value_of("--username"), FakeMicrosoft::profile_name(1));
    d.finish();

    // A new run has no cached session: the saved refresh token renews it.
    dispatch_.reset();
    const int before = microsoft_.requests();
    EXPECT_EQ(dispatch().ok("account_status", {{"id", account_id}}), "ok");
    EXPECT_GT(microsoft_.requests(), before);
    const auto refreshes = microsoft_.bodies()["/ms/consumers/oauth2/v2.0/token"];
    ASSERT_FALSE(refreshes.empty());
    EXPECT_NE(refreshes.back().find("grant_type=refresh_token"), std::string::npos)
        << refreshes.back();
    dispatch().finish();
    expect_no_clear_token();
}

}  // namespace
}  // namespace e2e
