#include "vexora-core/accounts/session.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <future>
#include <vector>

#include "mossbell/msa/database.hpp"
#include "platform/endpoints.hpp"
#include "test_kit/local_server.hpp"
#include "vexora-core/accounts/operations.hpp"
#include "vexora-core/accounts/store.hpp"
#include "vexora-core/testing/temp_home.hpp"

namespace vexora {
namespace {

using namespace std::chrono_literals;
using mossbell::AuthError;
using Clock = std::chrono::steady_clock;

constexpr const char* kId = "0f8fad5b-d9cb-469f-a165-70867728950e";

const uuid::Uuid& player() {
    static const uuid::Uuid id = *uuid::parse(kId);
    return id;
}

MsaAccount saved_session() { return {"app", "refresh-1", "access-1", player(), "Steve", "xuid-1"}; }
MsaAccount renewed_session() {
    return {"app", "refresh-2", "access-2", player(), "Alex", "xuid-1"};
}

AuthError status(std::uint16_t code) { return {AuthError::InvalidStatus{code}}; }
AuthError rejected() { return {AuthError::RefreshRejected{"AADSTS70000: the grant is expired"}}; }
AuthError outdated() { return {AuthError::OutdatedToken{}}; }

// A clock the test moves, a sleeper that records, and a refresher that plays a script: each
// step a failure, or none for a success that yields renewed_session().
class SessionRule : public testing::TempHome {
protected:
    void SetUp() override {
        TempHome::SetUp();
        core_.data_dir = data_;
        deps_.now = [this] { return now_; };
        deps_.sleep = [this](std::chrono::milliseconds pause) {
            locked_while_waiting_ = locked_while_waiting_ && held_elsewhere();
            pauses_.push_back(pause);
        };
        deps_.refresh = [this](MsaAccount& session) -> std::expected<void, AuthError> {
            locked_while_waiting_ = locked_while_waiting_ && held_elsewhere();
            given_.push_back(session);
            if (during_refresh_) during_refresh_();
            if (script_.empty())
                return std::unexpected(AuthError{AuthError::Unknown{"script ran out"}});
            auto step = script_.front();
            script_.pop_front();
            if (step) return std::unexpected(*step);
            session = renewed_session();
            return {};
        };
    }
    // Asked from another thread: try_lock on a mutex the caller holds is undefined.
    bool held_elsewhere() {
        return std::async(std::launch::async,
                          [this] {
                              if (!core_.accounts_lock->try_lock()) return true;
                              core_.accounts_lock->unlock();
                              return false;
                          })
            .get();
    }
    std::filesystem::path database() const { return data_ / "msa_accounts.json"; }
    void save(const MsaAccount& s) {
        ASSERT_TRUE(mossbell::store_database_account(
            database(), {s.app_id, s.refresh_token, s.access_token, s.uuid, s.username, s.xuid}));
    }
    std::optional<mossbell::DatabaseDataAccount> saved() {
        auto r = mossbell::load_database_account(database(), player());
        return r ? *r : std::nullopt;
    }
    std::optional<CachedSession> cached() {
        return core_.session_cache->with([](auto& cache) -> std::optional<CachedSession> {
            auto it = cache.find(kId);
            return it == cache.end() ? std::nullopt : std::optional(it->second);
        });
    }
    CoreResult<MsaAccount> load() { return load_msa_session(core_, player(), deps_); }

    CoreContext core_;
    SessionDeps deps_;
    Clock::time_point now_ = Clock::time_point(1000h);
    std::deque<std::optional<AuthError>> script_;
    std::function<void()> during_refresh_;
    std::vector<MsaAccount> given_;
    std::vector<std::chrono::milliseconds> pauses_;
    bool locked_while_waiting_ = true;
};

TEST_F(SessionRule, ReusesTheCachedSessionForUnder300SecondsWithoutReadingTheFile) {
    save(saved_session());
    script_ = {std::nullopt, std::nullopt};
    ASSERT_TRUE(load());
    const auto stored_at = now_;
    std::filesystem::remove(database());

    for (auto later : {Clock::duration(0s), Clock::duration(299900ms), Clock::duration(-5s)}) {
        now_ = stored_at + later;
        auto session = load();
        ASSERT_TRUE(session) << session.error().message();
        EXPECT_EQ(*session, renewed_session());
    }
    EXPECT_EQ(given_.size(), 1u);

    // At 300 seconds the file is read again: it is gone now.
    now_ = stored_at + 300s;
    auto gone = load();
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error().message(),
              "Your Microsoft session is no longer saved — please sign in again.");

    save(saved_session());
    auto renewed = load();
    ASSERT_TRUE(renewed) << renewed.error().message();
    EXPECT_EQ(given_.size(), 2u);
    EXPECT_EQ(cached()->obtained, stored_at + 300s);
}

TEST_F(SessionRule, TwoFailuresThenSuccessStoreTheSessionAndFillTheCache) {
    save(saved_session());
    script_ = {status(503), AuthError{AuthError::TimedOut{}}, std::nullopt};
    auto session = load();
    ASSERT_TRUE(session) << session.error().message();
    EXPECT_EQ(*session, renewed_session());
    // Every attempt starts from the saved record, and the lock is held across attempts and pauses.
    EXPECT_EQ(given_, std::vector<MsaAccount>(3, saved_session()));
    EXPECT_EQ(pauses_, (std::vector<std::chrono::milliseconds>{250ms, 500ms}));
    EXPECT_TRUE(locked_while_waiting_);
    EXPECT_FALSE(held_elsewhere());

    auto stored = saved();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->refresh_token, "refresh-2");
    EXPECT_EQ(stored->access_token, "access-2");
    EXPECT_EQ(stored->username, "Alex");
    ASSERT_TRUE(cached());
    EXPECT_EQ(*cached()->session, renewed_session());
    EXPECT_EQ(cached()->obtained, now_);
}

TEST_F(SessionRule, ARenewalReplacesAStaleCacheEntry) {
    save(saved_session());
    remember_session(core_, saved_session(), now_ - 301s);
    script_ = {std::nullopt};
    auto session = load();
    ASSERT_TRUE(session);
    EXPECT_EQ(*session, renewed_session());
    EXPECT_EQ(given_.size(), 1u);
    EXPECT_EQ(*cached()->session, renewed_session());
    EXPECT_EQ(cached()->obtained, now_);
}

struct RenewalFailure {
    const char* name;
    std::deque<std::optional<AuthError>> script;
    CoreError::Kind kind;
    std::string message;  // the display text
    std::size_t attempts;
};

TEST_F(SessionRule, FailedRenewalsAreWordedByTheirLastErrorAndLeaveNothingBehind) {
    const std::string unreachable_prefix =
        "authentication failed: Couldn't reach Microsoft to refresh your session after 3 attempts "
        "(";
    const std::string unreachable_suffix = "). Check your connection and try again.";
    const std::string expired = "Your Microsoft session has expired — please sign in again.";
    const std::string game_rejected =
        "Microsoft rejected the refreshed game session — please sign in again.";
    const std::vector<RenewalFailure> cases = {
        {"rejected at once", {rejected(), std::nullopt}, CoreError::Kind::Other, expired, 1},
        {"rejected on the second attempt",
         {status(500), rejected()},
         CoreError::Kind::Other,
         expired,
         2},
        {"rejected on the third attempt",
         {status(500), status(500), rejected()},
         CoreError::Kind::Other,
         expired,
         3},
        {"three network failures",
         {status(500), AuthError{AuthError::TimedOut{}}, status(503)},
         CoreError::Kind::Auth,
         unreachable_prefix + "invalid status: 503" + unreachable_suffix,
         3},
        {"unknown last",
         {status(401), status(401), AuthError{AuthError::Unknown{"odd"}}},
         CoreError::Kind::Auth,
         unreachable_prefix + "unknown: odd" + unreachable_suffix,
         3},
        {"outdated token last",
         {status(500), status(500), outdated()},
         CoreError::Kind::Other,
         game_rejected,
         3},
        {"401 last",
         {status(500), status(500), status(401)},
         CoreError::Kind::Other,
         game_rejected,
         3},
        {"403 last",
         {outdated(), outdated(), status(403)},
         CoreError::Kind::Other,
         game_rejected,
         3},
        {"404 last",
         {outdated(), outdated(), status(404)},
         CoreError::Kind::Auth,
         unreachable_prefix + "invalid status: 404" + unreachable_suffix,
         3},
    };
    save(saved_session());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        script_ = c.script;
        given_.clear();
        pauses_.clear();
        auto result = load();
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().kind(), c.kind);
        EXPECT_EQ(result.error().message(), c.message);
        EXPECT_EQ(given_.size(), c.attempts);
        const std::vector<std::chrono::milliseconds> all_pauses{250ms, 500ms};
        EXPECT_EQ(pauses_, std::vector(all_pauses.begin(), all_pauses.begin() + (c.attempts - 1)));
        EXPECT_EQ(saved()->refresh_token, "refresh-1");
        EXPECT_FALSE(cached());
    }
}

TEST_F(SessionRule, ARenewedSessionThatCannotBeStoredIsAnAuthFailureAndNotCached) {
    save(saved_session());
    script_ = {std::nullopt};
    // The file turns into a folder while the renewal runs, so the store cannot open it.
    during_refresh_ = [this] {
        std::filesystem::remove(database());
        std::filesystem::create_directory(database());
    };
    auto result = load();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), CoreError::Kind::Auth);
    EXPECT_EQ(result.error().message(),
              "authentication failed: Couldn't save the refreshed Microsoft session (Io(Is a "
              "directory))");
    EXPECT_FALSE(cached());
}

TEST_F(SessionRule, WithoutAReadableRecordNothingIsRenewed) {
    const std::string gone = "Your Microsoft session is no longer saved — please sign in again.";
    const std::string unreadable =
        "Your saved Microsoft session couldn't be read — please sign in again.";

    auto missing_file = load();
    ASSERT_FALSE(missing_file);
    EXPECT_EQ(missing_file.error().kind(), CoreError::Kind::Other);
    EXPECT_EQ(missing_file.error().message(), gone);

    MsaAccount other = saved_session();
    other.uuid = *uuid::parse("11111111-2222-3333-4444-555555555555");
    save(other);
    auto missing_record = load();
    ASSERT_FALSE(missing_record);
    EXPECT_EQ(missing_record.error().message(), gone);

    for (const char* content : {"", "garbage", R"({"accounts":[{"app_id":1}]})"}) {
        SCOPED_TRACE(content);
        std::ofstream(database(), std::ios::trunc) << content;
        auto result = load();
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().kind(), CoreError::Kind::Other);
        EXPECT_EQ(result.error().message(), unreadable);
    }
    EXPECT_TRUE(given_.empty());
}

TEST(SessionErrors, SkinOperationsWordings) {
    EXPECT_EQ(err_sign_in_again().message(), "authentication failed: Sign in again");
    EXPECT_EQ(
        err_session_expired_relogin(AuthError{AuthError::RefreshRejected{"said \"no\""}}).message(),
        R"(authentication failed: session expired, sign in again (RefreshRejected("said \"no\"")))");
    EXPECT_EQ(err_session_expired_relogin(status(401)).message(),
              "authentication failed: session expired, sign in again (InvalidStatus(401))");
}

// account_status runs the session rule for a Microsoft account.
class MicrosoftAccountStatus : public SessionRule {
protected:
    void SetUp() override {
        SessionRule::SetUp();
        ASSERT_TRUE(
            save_account_store(data_, {{{kId, "Steve", kId, AccountKind::Microsoft}}, kId}));
    }
    std::string status_of() { return account_status(core_, kId, deps_); }
};

TEST_F(MicrosoftAccountStatus, AFreshSessionIsOkWithoutRenewal) {
    remember_session(core_, saved_session(), now_ - 10s);
    EXPECT_EQ(status_of(), "ok");
    EXPECT_TRUE(given_.empty());
    EXPECT_FALSE(std::filesystem::exists(database()));
}

TEST_F(MicrosoftAccountStatus, AnOldSessionIsRenewedAndStored) {
    save(saved_session());
    remember_session(core_, saved_session(), now_ - 400s);
    script_ = {std::nullopt};
    EXPECT_EQ(status_of(), "ok");
    EXPECT_EQ(given_.size(), 1u);
    EXPECT_EQ(saved()->access_token, "access-2");
    EXPECT_EQ(cached()->obtained, now_);
}

TEST_F(MicrosoftAccountStatus, ANetworkDownIsOkAndARevokedRefreshNeedsASignIn) {
    save(saved_session());
    const auto down = AuthError{AuthError::Unknown{"connection refused"}};
    script_ = {down, down, down};
    EXPECT_EQ(status_of(), "ok");
    EXPECT_EQ(given_.size(), 3u);

    script_ = {rejected()};
    EXPECT_EQ(status_of(), "needs_relogin");

    std::filesystem::remove(database());
    EXPECT_EQ(status_of(), "needs_relogin");
    EXPECT_EQ(given_.size(), 4u);
}

TEST_F(MicrosoftAccountStatus, AnUnparsableUuidNeedsASignInWithoutTheSessionRule) {
    ASSERT_TRUE(
        save_account_store(data_, {{{"ms", "Steve", "not a uuid", AccountKind::Microsoft}}, "ms"}));
    EXPECT_EQ(account_status(core_, "ms", deps_), "needs_relogin");
    EXPECT_TRUE(given_.empty());
}

// The real renewal against a token endpoint on 127.0.0.1; only the pauses are stood in for.
class MicrosoftAccountStatusOnline : public MicrosoftAccountStatus {
protected:
    void SetUp() override {
        MicrosoftAccountStatus::SetUp();
        save(saved_session());
    }
    // The endpoints are read as a command would: once the file names the fake service.
    void point_at(const std::string& base) {
        std::ofstream(data_ / "endpoints.json") << R"({"microsoft_login":")" << base << R"("})";
        deps_.refresh = system_session_deps(platform::load_endpoints(data_)).refresh;
    }
};

TEST_F(MicrosoftAccountStatusOnline, ARevokedRefreshTokenNeedsASignInAfterOneRequest) {
    test_kit::LocalServer fake;
    std::vector<std::string> sent;
    fake.http.Post(
        "/consumers/oauth2/v2.0/token", [&](const httplib::Request& req, httplib::Response& res) {
            sent.push_back(req.get_param_value("refresh_token"));
            res.status = 400;
            res.set_content(
                R"({"error":"invalid_grant","error_description":"AADSTS70008: the grant expired",)"
                R"("trace_id":"t","correlation_id":"c"})",
                "application/json");
        });
    ASSERT_TRUE(fake.start());
    point_at(fake.base());

    EXPECT_EQ(status_of(), "needs_relogin");
    fake.stop();
    EXPECT_EQ(sent, std::vector<std::string>{"refresh-1"});
    EXPECT_TRUE(pauses_.empty());
    EXPECT_EQ(saved()->refresh_token, "refresh-1");
    EXPECT_FALSE(cached());
}

TEST_F(MicrosoftAccountStatusOnline, AnUnreachableMicrosoftIsOkAfterThreeAttempts) {
    int port = 0;
    {
        test_kit::LocalServer closed;  // a port nothing listens on any more
        ASSERT_TRUE(closed.start());
        port = closed.port();
    }
    point_at("http://127.0.0.1:" + std::to_string(port));

    EXPECT_EQ(status_of(), "ok");
    EXPECT_EQ(pauses_, (std::vector<std::chrono::milliseconds>{250ms, 500ms}));
    EXPECT_EQ(saved()->refresh_token, "refresh-1");
    EXPECT_FALSE(cached());
}

}  // namespace
}  // namespace vexora
