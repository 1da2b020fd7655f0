// The Microsoft sign-in through the real `vexora-harness dispatch`, against fake Microsoft, Xbox
// Live and game services on 127.0.0.1: the events a sign-in sends, what it leaves in the data
// folder, and that no token is ever found in clear outside the harness's memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fake_microsoft.hpp"
#include "fake_services.hpp"
#include "harness_dispatch.hpp"
#include "harness_path.hpp"
#include "platform/atomic_file.hpp"
#include "platform/protection.hpp"
#include "test_kit/files.hpp"
#include "test_kit/scoped_env.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

// Drives Microsoft sign-ins through a spawned harness process whose endpoints.json points it at
// fake services, then compares the events it sends, the files it leaves and the requests the fakes
// counted. The process starts at a test's first call of dispatch(), so whatever is scripted or
// planted before that call is in place when the run begins. sign_in() collects the event payloads,
// and the expect_ helpers read the sandbox's files from the test's own process. The fakes outlive
// a restart of the harness, so their sign-in numbers and request counts run on through the whole
// test, and expected codes, names and tokens are derived from those numbers.
constexpr char kClientId[] = "c0ffee00-1111-4222-8333-444455556666";
constexpr char kEvent[] = "auth://microsoft";

class MicrosoftLogin : public ::testing::Test {
protected:
    // find_harness reports through fatal assertions, which return only from the function they are
    // in, so the wrapper is what stops SetUp as well. The endpoints file is written here, before a
    // test body can start a harness that would lack the fakes' addresses.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(find_harness(harness_));
        ASSERT_TRUE(fake_.started());
        fs::create_directories(sandbox_.data_dir());
        ASSERT_TRUE(platform::atomic_replace(sandbox_.data_dir() / "endpoints.json",
                                             fake_.endpoints_json()));
    }
    // GoogleTest runs this even when SetUp failed, and a test may never have started a harness, so
    // the optional can be empty here.
    void TearDown() override {
        if (dispatch_) dispatch_->finish();
    }

    // Starts the harness on the first call and returns the same process afterwards, until
    // restart(). The argument therefore counts only on the call that starts the process: after
    // dispatch(false), the plain dispatch() inside sign_in() still gets the run without a client
    // id.
    Dispatch& dispatch(bool with_client_id = true) {
        if (!dispatch_) {
            // The variable goes into a copy, so sandbox_ does not gather one more entry with each
            // restart.
            Sandbox sandbox = sandbox_;
            sandbox.env.emplace_back("VEXORA_HARNESS_MSA_CLIENT_ID",
                                     with_client_id ? kClientId : "");
            dispatch_.emplace(harness_, sandbox);
            EXPECT_EQ(dispatch_->error(), "");
        }
        return *dispatch_;
    }
    // A new harness run, as after a restart of the application.
    void restart() {
        // The data folder and the fakes stay as they are, so the next dispatch() meets what was
        // saved to disk but nothing the old process held in memory.
        if (dispatch_) dispatch_->finish();
        dispatch_.reset();
    }

    // Starts sign-ins and answers the auth://microsoft payloads that follow, until every one
    // of them has ended ("done" or "error").
    std::vector<Json> sign_in(int attempts = 1) {
        Dispatch& d = dispatch();
        // Taken before the commands are sent, so that an event arriving before the wait begins is
        // still found.
        const std::size_t from = d.mark();
        // Every attempt is started before any event is awaited, which lets them overlap. The
        // command itself answers null; how the sign-in went is told only by the events.
        for (int i = 0; i < attempts; ++i) EXPECT_EQ(d.ok("start_microsoft_login"), Json(nullptr));
        std::vector<Json> payloads;
        int ended = 0;
        // Counts endings, not events. With two attempts that send code, code, done, done, ended
        // goes 0, 0, 1, 2 and the loop stops after the fourth payload. The 60 seconds apply to
        // each wait, not to the whole loop.
        for (std::size_t next = from; ended < attempts;) {
            // The payloads carry no instance id, which the empty one matches.
            auto at = d.wait_event(kEvent, "", next, 60s);
            if (!at) {
                // A fatal assertion cannot be used in a function that returns a value, so this
                // records the failure and hands back the payloads gathered so far. Callers check
                // the size before they index.
                ADD_FAILURE() << "the sign-in did not end\n" << d.transcript();
                break;
            }
            Json payload = d.parsed(*at)["payload"];
            if (payload["phase"] != "code") ++ended;
            payloads.push_back(std::move(payload));
            // One past the event just read, or the next wait would find the same one again.
            next = *at + 1;
        }
        return payloads;
    }

    // The full payload of sign-in n's code event. This Json type keeps its keys in insertion order
    // and compares them in that order, so the order written here is part of what is checked.
    Json expected_code(int n) const {
        return Json{{"phase", "code"},
                    {"user_code", FakeMicrosoft::user_code(n)},
                    {"verification_uri", fake_.base() + "/verify"},
                    {"message", "To sign in, open " + fake_.base() + "/verify and enter the code " +
                                    FakeMicrosoft::user_code(n) + "."}};
    }
    // The name is a parameter because the same player can end up with either its profile name or
    // its polled one.
    static Json account(int n, const std::string& name) {
        return Json{{"id", FakeMicrosoft::player_uuid(n)},
                    {"username", name},
                    {"uuid", FakeMicrosoft::player_uuid(n)},
                    {"kind", "microsoft"}};
    }
    Json accounts_file() const {
        return Json::parse(test_kit::contents(sandbox_.data_dir() / "accounts.json"), nullptr,
                           false);
    }
    // Text that does not parse gives a discarded value instead of an exception. It is not an
    // object, which expect_saved checks before it looks inside.
    Json database() const {
        return Json::parse(test_kit::contents(sandbox_.data_dir() / "msa_accounts.json"), nullptr,
                           false);
    }

    // The one saved record of player p, from sign-in n, holds its identifiers in clear and its
    // tokens protected under the sandbox's key.
    void expect_saved(int n, int p, const std::string& name) {
        // n chooses the expected tokens and p the expected identifiers. They differ when a player
        // signs in again: expect_saved(2, 1, ...) wants player 1 with the tokens of the second
        // sign-in.
        Json db = database();
        ASSERT_TRUE(db.is_object())
            << test_kit::contents(sandbox_.data_dir() / "msa_accounts.json");
        std::vector<Json> mine;
        // The uuid is accepted in either of the fake's two forms. Counting the matches, rather
        // than taking the first, makes a duplicate record for the player fail.
        for (const Json& r : db["accounts"])
            if (r["uuid"] == FakeMicrosoft::player_uuid(p) ||
                r["uuid"] == FakeMicrosoft::profile_id(p))
                mine.push_back(r);
        ASSERT_EQ(mine.size(), 1u) << db.dump();
        const Json& r = mine[0];
        EXPECT_EQ(r["app_id"], kClientId);
        EXPECT_EQ(r["username"], name);
        EXPECT_EQ(r["xuid"], FakeMicrosoft::xuid(p));
        // unprotect() runs in the test's process, not in the harness, so it has to be pointed at
        // the sandbox's config folder to work with the same key.
        test_kit::ScopedEnv env;
        env.set("XDG_CONFIG_HOME", (sandbox_.root / "config").string());
        for (const auto& [field, clear] :
             {std::pair{"refresh_token", FakeMicrosoft::refresh_token(n)},
              std::pair{"access_token", fake_.game_token(n)}}) {
            const std::string stored = r[field];
            // Checked apart from the round trip below, so a token stored in clear is reported as
            // such.
            EXPECT_TRUE(platform::is_protected(stored)) << field;
            auto unprotected = platform::unprotect(stored);
            ASSERT_TRUE(unprotected) << unprotected.error();
            EXPECT_EQ(*unprotected, clear) << field;
        }
    }

    // No clear token of sign-ins 1..n in any file of the sandbox's folders or in any line the
    // harness wrote.
    void expect_no_clear_tokens(int n) {
        // Tokens of earlier sign-ins are included, so one left over from a session that was since
        // replaced is found too.
        std::vector<std::string> tokens;
        for (int i = 1; i <= n; ++i) {
            auto t = fake_.tokens(i);
            tokens.insert(tokens.end(), t.begin(), t.end());
        }
        for (const char* folder : {"data", "cache", "config", "home", "state"}) {
            const fs::path root = sandbox_.root / folder;
            // This iterator throws when its folder does not exist, so a missing folder fails the
            // test instead of being passed over.
            for (auto it = fs::recursive_directory_iterator(root);
                 it != fs::recursive_directory_iterator(); ++it) {
                if (!it->is_regular_file()) continue;
                const std::string bytes = test_kit::contents(it->path());
                for (const std::string& token : tokens)
                    EXPECT_EQ(bytes.find(token), std::string::npos)
                        << token << " in " << it->path();
            }
        }
        // Needs a harness that has been started: right after restart() the optional is empty. Only
        // the lines of the current run are searched, so the call belongs before a restart.
        Dispatch& d = *dispatch_;
        for (std::size_t i = 0; i < d.mark(); ++i)
            for (const std::string& token : tokens)
                EXPECT_EQ(d.raw(i).find(token), std::string::npos) << token << " in " << d.raw(i);
    }

    // Members are built in this order, and sandbox_ takes its path from root_, so root_ has to
    // come first.
    test_kit::TempDir root_{"vexora-msa-e2e"};
    Sandbox sandbox_{root_.path()};
    FakeMicrosoft fake_;
    fs::path harness_;
    // Declared last and so destroyed first, while the fake services and the temporary folder still
    // exist.
    std::optional<Dispatch> dispatch_;
};

// The plain successful path, with each stage's result checked: events, both saved files, the
// requests made and the cached session.
TEST_F(MicrosoftLogin, SignsInSavesTheSessionAndAddsAndSelectsTheAccount) {
    fake_.script({.pending_polls = 3});
    auto events = sign_in();
    const Json me = account(1, FakeMicrosoft::profile_name(1));
    // One code event and one ending: the three pending polls send nothing to the listener.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], expected_code(1));
    EXPECT_EQ(events[1],
              (Json{{"phase", "done"},
                    {"store", {{"accounts", Json::array({me})}, {"selected", me["id"]}}}}));
    EXPECT_EQ(accounts_file()["accounts"], Json::array({me}));  // made by the sign-in
    EXPECT_EQ(accounts_file()["selected"], me["id"]);
    expect_saved(1, 1, FakeMicrosoft::profile_name(1));

    // Every service was asked under its own name, with this run's client id.
    auto bodies = fake_.bodies();
    EXPECT_EQ(bodies["/ms/consumers/oauth2/v2.0/devicecode"].size(), 1u);
    EXPECT_NE(bodies["/ms/consumers/oauth2/v2.0/devicecode"].at(0).find(std::string("client_id=") +
                                                                        kClientId),
              std::string::npos);
    EXPECT_EQ(bodies["/ms/consumers/oauth2/v2.0/token"].size(),
              4u);  // three pending, then the tokens
    EXPECT_EQ(bodies["/xbl/user/authenticate"].size(), 1u);
    EXPECT_EQ(bodies["/xsts/xsts/authorize"].size(), 1u);
    EXPECT_EQ(bodies["/game/authentication/login_with_xbox"].size(), 1u);
    EXPECT_EQ(bodies["/game/minecraft/profile"].size(), 2u);  // the login's, then the name's

    // The session is cached: a status check right after needs no request.
    const int before = fake_.requests();
    EXPECT_EQ(dispatch().ok("account_status", {{"id", me["id"]}}), "ok");
    EXPECT_EQ(fake_.requests(), before);
    expect_no_clear_tokens(1);
}

// Places the player between two offline accounts, so that a replacement in place can be told from
// a removal followed by an append.
TEST_F(MicrosoftLogin, SigningInAgainReplacesTheAccountInItsPlace) {
    dispatch().ok("add_offline_account", {{"username", "Alpha"}});
    sign_in();
    dispatch().ok("add_offline_account", {{"username", "Omega"}});
    // Index 2 is Omega. With it selected, the later check that player 1 is selected passes only if
    // the second sign-in changes the selection.
    dispatch().ok("select_account", {{"id", accounts_file()["accounts"][2]["id"]}});

    // The same player with a new device code; its name this time is the polled one.
    fake_.script({.later_profile_status = 500, .player = 1});
    auto events = sign_in();
    ASSERT_EQ(events.size(), 2u);
    const Json store = events[1]["store"];
    ASSERT_EQ(store["accounts"].size(), 3u) << store.dump();
    EXPECT_EQ(store["accounts"][0]["username"], "Alpha");
    EXPECT_EQ(store["accounts"][1], account(1, FakeMicrosoft::polled_name(1)));
    EXPECT_EQ(store["accounts"][2]["username"], "Omega");
    EXPECT_EQ(store["selected"], FakeMicrosoft::player_uuid(1));
    // The session record is replaced too: two sign-ins of one player leave one record, holding the
    // second one's tokens.
    EXPECT_EQ(database()["accounts"].size(), 1u);
    expect_saved(2, 1, FakeMicrosoft::polled_name(1));
    expect_no_clear_tokens(2);
}

// The name lookup after the login is optional: its failure still ends in "done", and both the
// account and the saved session carry the polled name.
TEST_F(MicrosoftLogin, TheProfileStepFailingKeepsThePolledName) {
    fake_.script({.later_profile_status = 500});
    auto events = sign_in();
    ASSERT_EQ(events.size(), 2u);
    const Json me = account(1, FakeMicrosoft::polled_name(1));
    EXPECT_EQ(events[1]["phase"], "done");
    EXPECT_EQ(events[1]["store"]["accounts"], Json::array({me}));
    expect_saved(1, 1, FakeMicrosoft::polled_name(1));
}

// Fixes the order of the last steps: the session is saved first and the accounts file read
// afterwards, so a failure there loses no session.
TEST_F(MicrosoftLogin, AnAccountsFileThatDoesNotReadEndsTheSignInAfterTheSessionIsSaved) {
    test_kit::write_file(sandbox_.data_dir() / "accounts.json", "{\"accounts\": [oops");
    auto events = sign_in();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["phase"], "code");
    EXPECT_EQ(events[1]["phase"], "error");
    EXPECT_TRUE(
        events[1]["message"].get<std::string>().starts_with("failed to (de)serialize accounts: "))
        << events[1].dump();
    // The unreadable file must stay byte for byte as it was, not be replaced by a fresh one.
    EXPECT_EQ(test_kit::contents(sandbox_.data_dir() / "accounts.json"), "{\"accounts\": [oops");
    expect_saved(1, 1, FakeMicrosoft::profile_name(1));

    // And in the session cache: once the file reads again, the account needs no request.
    const Json me = account(1, FakeMicrosoft::profile_name(1));
    // Put right by hand, with the same harness still running. A restart here would drop the cached
    // session that the next check relies on.
    test_kit::write_file(sandbox_.data_dir() / "accounts.json",
                         Json{{"accounts", Json::array({me})}, {"selected", nullptr}}.dump());
    const int before = fake_.requests();
    EXPECT_EQ(dispatch().ok("account_status", {{"id", me["id"]}}), "ok");
    EXPECT_EQ(fake_.requests(), before);
    expect_no_clear_tokens(1);
}

// All cases share one harness run, so each also shows that a failed sign-in does not block the
// next.
TEST_F(MicrosoftLogin, FailuresEndWithOneErrorEvent) {
    struct Case {
        FakeMicrosoft::Script script;
        bool code;  // whether the device code came
        std::string message;
    };
    const Case cases[] = {
        {{.device_code_status = 500}, false, "authentication failed: InvalidStatus(500)"},
        {{.poll_outcome = "authorization_declined"}, true, "authentication failed: Declined"},
        {{.poll_outcome = "expired_token"}, true, "authentication failed: TimedOut"},
    };
    for (const Case& c : cases) {
        fake_.script(c.script);
        auto events = sign_in();
        // back() on an empty vector is undefined, so this has to be fatal.
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back(), (Json{{"phase", "error"}, {"message", c.message}}));
        // A refused device code request gives the error alone, one event; a failure while polling
        // comes after the code event, so two.
        EXPECT_EQ(events.size(), c.code ? 2u : 1u) << c.message;
        if (c.code) {
            EXPECT_EQ(events[0]["phase"], "code");
        }
    }
    // Checked after the loop, so this covers all the failures together: none may create either
    // file.
    EXPECT_FALSE(fs::exists(sandbox_.data_dir() / "msa_accounts.json"));
    EXPECT_FALSE(fs::exists(sandbox_.data_dir() / "accounts.json"));
}

TEST_F(MicrosoftLogin, ASessionThatCannotBeSavedLeavesTheAccountsAlone) {
    // A folder with something in it takes the file's name, so a file cannot be renamed over it and
    // a plain delete cannot clear it away.
    fs::create_directories(sandbox_.data_dir() / "msa_accounts.json" / "in-the-way");
    auto events = sign_in();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1]["phase"], "error");
    EXPECT_TRUE(events[1]["message"].get<std::string>().starts_with("authentication failed: Io("))
        << events[1].dump();
    // The account is added only after its session is saved, so a failed save must not leave an
    // account without one.
    EXPECT_FALSE(fs::exists(sandbox_.data_dir() / "accounts.json"));
    expect_no_clear_tokens(1);
}

TEST_F(MicrosoftLogin, TwoSignInsAtOnceEachEndAndBothAccountsAreKept) {
    fake_.script(
        {.pending_polls = 1, .wait_for_codes = 2});  // neither ends before both have a code
    auto events = sign_in(2);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0]["phase"], "code");
    EXPECT_EQ(events[1]["phase"], "code");
    // Which attempt gets which code is not fixed, so the codes are sorted before they are
    // compared.
    std::vector<std::string> codes{events[0]["user_code"], events[1]["user_code"]};
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes,
              (std::vector<std::string>{FakeMicrosoft::user_code(1), FakeMicrosoft::user_code(2)}));
    EXPECT_EQ(events[2]["phase"], "done");
    EXPECT_EQ(events[3]["phase"], "done");
    // The last to finish read back both accounts, one of them selected.
    const Json store = events[3]["store"];
    ASSERT_EQ(store["accounts"].size(), 2u) << store.dump();
    // Either sign-in may finish last, and the selection goes with it.
    EXPECT_TRUE(store["selected"] == FakeMicrosoft::player_uuid(1) ||
                store["selected"] == FakeMicrosoft::player_uuid(2));
    EXPECT_EQ(accounts_file(), store);
    expect_saved(1, 1, FakeMicrosoft::profile_name(1));
    expect_saved(2, 2, FakeMicrosoft::profile_name(2));
    expect_no_clear_tokens(2);
}

// Renewals in one process and sign-ins in another at once, both writing msa_accounts.json: each
// holds the data folder's lock around its write, so that neither puts back a file read before
// the other's change and every session stays saved.
TEST_F(MicrosoftLogin, RenewalsAndSignInsInTwoProcessesAtOnceKeepEverySession) {
    constexpr int kSaved = 16;
    constexpr int kNew = 16;
    // One at a time, so that sign-in n belongs to player n, which the later checks by number
    // depend on.
    for (int n = 1; n <= kSaved; ++n) ASSERT_EQ(sign_in().back()["phase"], "done") << n;
    restart();

    // A fresh process has no session cached: each renews every saved one. They follow each
    // other until the sign-ins are over.
    std::atomic<bool> signing{true};
    std::atomic<int> renewals{0};
    // The thread uses its own Dispatch and its own copy of the sandbox, since dispatch_ serves the
    // sign-ins on the main thread.
    std::thread renewer([&] {
        Sandbox sandbox = sandbox_;
        sandbox.env.emplace_back("VEXORA_HARNESS_MSA_CLIENT_ID", kClientId);
        while (signing) {
            Dispatch d(harness_, sandbox);
            // The flag is tested here as well as in the outer loop, so the thread stops after the
            // call in progress and not after a full pass of 16.
            for (int n = 1; n <= kSaved && signing; ++n)
                if (d.ok("account_status", {{"id", FakeMicrosoft::player_uuid(n)}}) == "ok")
                    ++renewals;
            d.finish();
        }
    });
    // Deliberately not a fatal assertion: returning from here would destroy a thread that was not
    // joined, which ends the whole test program.
    for (int i = 0; i < kNew; ++i) EXPECT_EQ(sign_in().back()["phase"], "done") << i;
    // Has to come before the join, since the thread loops for as long as this is true.
    signing = false;
    renewer.join();
    // At least 9 calls must have answered "ok", which shows that renewals really ran beside the
    // sign-ins.
    EXPECT_GT(renewals.load(), kSaved / 2);
    // 16 + 16 = 32 device codes: no renewal fell back to a new sign-in.
    EXPECT_EQ(fake_.bodies()["/ms/consumers/oauth2/v2.0/devicecode"].size(),
              static_cast<std::size_t>(kSaved + kNew));

    // A write based on an outdated read would drop a record and leave fewer than 32.
    EXPECT_EQ(database()["accounts"].size(), static_cast<std::size_t>(kSaved + kNew));
    for (int n = 1; n <= kSaved + kNew; ++n) expect_saved(n, n, FakeMicrosoft::profile_name(n));
    EXPECT_EQ(accounts_file()["accounts"].size(), static_cast<std::size_t>(kSaved + kNew));
}

// The id is looked for before any service is contacted, so the error is the only event and the
// fakes count no request.
TEST_F(MicrosoftLogin, WithoutAClientIdNothingIsSent) {
    // Has to be the first call, because sign_in() would otherwise start a harness that has the id.
    dispatch(false);
    auto events = sign_in();
    EXPECT_EQ(events,
              (std::vector<Json>{
                  {{"phase", "error"},
                   {"message",
                    "authentication failed: Microsoft sign-in is not configured in this build "
                    "(no OAuth client id)"}}}));
    EXPECT_EQ(fake_.requests(), 0);
}

TEST_F(MicrosoftLogin, ClearingCookiesWithoutAWindowRemovesTheWebDataFolder) {
    const fs::path folder = sandbox_.root / "cache" / "win.quorvant.vexora" / "ms-login-webview";
    test_kit::write_file(folder / "cookies.sqlite", "remembered");
    EXPECT_EQ(dispatch().ok("clear_ms_login_cookies"), Json(nullptr));
    EXPECT_FALSE(fs::exists(folder));
    // Only the web data folder may go; the cache folder around it stays.
    EXPECT_TRUE(fs::is_directory(folder.parent_path()));
    EXPECT_EQ(dispatch().ok("clear_ms_login_cookies"), Json(nullptr));  // nothing there
}

}  // namespace
}  // namespace e2e
