#include "vexora-core/skins/live_profile.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "mossbell/msa/database.hpp"
#include "platform/atomic_file.hpp"
#include "test_kit/local_server.hpp"
#include "vexora-core/accounts/store.hpp"
#include "vexora-core/testing/temp_home.hpp"

namespace vexora {
namespace {

using mossbell::AuthError;

constexpr const char* kPlayer = "0f8fad5b-d9cb-469f-a165-70867728950e";
constexpr const char* kOffline = "3d5cec06-bd15-31fa-982f-5dac8c06f1c7";
const std::string kTexture = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0body", 5);

// One request the fake game services answered, and whether accounts_lock was held meanwhile.
struct Hit {
    std::string method;
    std::string path;
    std::string token;
    bool locked = false;
    std::string body;
};

// Accounts on disk, a saved session (access-1, refresh-1) and game services on 127.0.0.1 that
// refuse the tokens a test lists per path; the refresher hands out access-2 unless told to fail.
class LiveProfile : public testing::TempHome {
protected:
    // Stopped before the members its handlers use go away.
    ~LiveProfile() { server_.stop(); }
    void SetUp() override {
        TempHome::SetUp();
        core_.data_dir = data_;
        auto handler = [this](const httplib::Request& r, httplib::Response& res) {
            std::string auth =
                r.has_header("Authorization") ? r.get_header_value("Authorization") : "";
            std::string token = auth.starts_with("Bearer ") ? auth.substr(7) : auth;
            bool locked = held_elsewhere();
            std::lock_guard hold(mutex_);
            hits_.push_back({r.method, r.path, token, locked, r.body});
            if (refused_[r.path].contains(token)) {
                res.status = refusal_;
            } else if (r.path == "/textures/skin.png") {
                res.set_content(kTexture, "image/png");
            } else if (r.path == "/minecraft/profile") {
                res.set_content(profile_, "application/json");
            } else {
                res.status = other_status_;
            }
        };
        for (const char* path : {"/minecraft/profile", "/minecraft/profile/skins",
                                 "/minecraft/profile/capes/active", "/textures/skin.png"}) {
            server_.http.Get(path, handler);
            server_.http.Post(path, handler);
            server_.http.Put(path, handler);
            server_.http.Delete(path, handler);
        }
        ASSERT_TRUE(server_.start());
        deps_.endpoints.game_services = server_.base();
        deps_.refresh = [this](MsaAccount& session) -> std::expected<void, AuthError> {
            given_.push_back(session);
            if (refresh_error_) return std::unexpected(*refresh_error_);
            session.access_token = "access-2";
            session.refresh_token = "refresh-2";
            return {};
        };
        profile_ = profile_with_skin(server_.url("/textures/skin.png"));

        AccountStore store;
        store.accounts.push_back({kPlayer, "Steve", kPlayer, AccountKind::Microsoft});
        store.accounts.push_back({kOffline, "abc", kOffline, AccountKind::Offline});
        store.accounts.push_back({"bad", "Bad", "not-a-uuid", AccountKind::Microsoft});
        ASSERT_TRUE(save_account_store(data_, store));
        ASSERT_TRUE(mossbell::store_database_account(
            database(), {"app", "refresh-1", "access-1", *uuid::parse(kPlayer), "Steve", "xuid"}));
    }

    // Asked from the server's thread: the caller's thread holds the lock, if anyone does.
    bool held_elsewhere() {
        if (!core_.accounts_lock->try_lock()) return true;
        core_.accounts_lock->unlock();
        return false;
    }
    // An upper-case scheme is left as it is, so the texture comes from the plain-http fake.
    static std::string profile_with_skin(std::string texture) {
        texture.replace(0, 4, "HTTP");
        return R"({"id":"p1","name":"Steve","skins":[{"state":"ACTIVE","url":")" + texture +
               R"(","variant":"slim"}],"capes":[{"id":"c1","state":"INACTIVE","url":"http://c/1","alias":"One"},)"
               R"({"id":"c2","state":"ACTIVE","url":"","alias":""},{"id":"c3","state":"ACTIVE","url":"","alias":""}]})";
    }
    void refuse(const std::string& path, std::set<std::string> tokens, int status = 401) {
        std::lock_guard hold(mutex_);
        refused_[path] = std::move(tokens);
        refusal_ = status;
    }
    std::vector<Hit> hits() {
        std::lock_guard hold(mutex_);
        return hits_;
    }
    void clear_hits() {
        std::lock_guard hold(mutex_);
        hits_.clear();
    }
    std::vector<std::string> calls() {
        std::vector<std::string> out;
        for (const Hit& h : hits()) out.push_back(h.method + " " + h.path + " " + h.token);
        return out;
    }
    std::filesystem::path database() const { return data_ / "msa_accounts.json"; }
    std::string saved_access_token() {
        auto r = mossbell::load_database_account(database(), *uuid::parse(kPlayer));
        return r && *r ? (*r)->access_token : "<none>";
    }
    std::string file_text(const std::filesystem::path& p) {
        return platform::read_file(p).value_or("<none>");
    }
    SavedSkin preset(const std::string& account, std::optional<std::string> cape,
                     std::string name = "Mine") {
        auto made = create_saved_skin(core_, account, name, "slim", std::move(cape),
                                      SkinTexture{SkinBytes{'p', 'n', 'g'}, std::nullopt});
        EXPECT_TRUE(made) << made.error().message();
        return made.value_or(SavedSkin{});
    }
    std::string message(const CoreResult<void>& r) { return r ? "ok" : r.error().message(); }

    CoreContext core_;
    LiveProfileDeps deps_;
    test_kit::LocalServer server_;
    std::mutex mutex_;
    std::vector<Hit> hits_;
    std::map<std::string, std::set<std::string>> refused_;
    int refusal_ = 401;
    int other_status_ = 200;
    std::string profile_;
    std::optional<AuthError> refresh_error_;
    std::vector<MsaAccount> given_;
};

TEST_F(LiveProfile, AValidSessionFetchesTheProfileOnceUnderTheLockAndWritesNothing) {
    const std::string before = file_text(database());
    auto profile = account_skin_profile(core_, kPlayer, deps_);
    ASSERT_TRUE(profile) << profile.error().message();
    EXPECT_EQ(profile->id, "p1");
    EXPECT_EQ(profile->model, "slim");
    EXPECT_EQ(calls(), std::vector<std::string>{"GET /minecraft/profile access-1"});
    EXPECT_TRUE(hits()[0].locked);
    EXPECT_FALSE(held_elsewhere());
    EXPECT_TRUE(given_.empty());
    EXPECT_EQ(file_text(database()), before);
    // The session cache is neither read nor filled.
    EXPECT_TRUE(core_.session_cache->with([](auto& cache) { return cache.empty(); }));
}

TEST_F(LiveProfile, AnExpiredTokenIsRenewedOnceStoredAndRetriedOnce) {
    for (int status : {401, 403}) {
        ASSERT_TRUE(mossbell::store_database_account(
            database(), {"app", "refresh-1", "access-1", *uuid::parse(kPlayer), "Steve", "xuid"}));
        clear_hits();
        given_.clear();
        refuse("/minecraft/profile", {"access-1"}, status);
        auto profile = account_skin_profile(core_, kPlayer, deps_);
        ASSERT_TRUE(profile) << profile.error().message();
        EXPECT_EQ(calls(), (std::vector<std::string>{"GET /minecraft/profile access-1",
                                                     "GET /minecraft/profile access-2"}));
        EXPECT_TRUE(hits()[1].locked);
        ASSERT_EQ(given_.size(), 1u);
        EXPECT_EQ(given_[0].refresh_token, "refresh-1");
        EXPECT_EQ(saved_access_token(), "access-2");
        EXPECT_EQ(file_text(database()).find("access-2"), std::string::npos)
            << "tokens are stored protected";
    }
}

TEST_F(LiveProfile, ASecondRefusalIsSessionExpiredAndAFailedRenewalAsksForASignIn) {
    refuse("/minecraft/profile", {"access-1", "access-2"});
    auto twice = account_skin_profile(core_, kPlayer, deps_);
    ASSERT_FALSE(twice);
    EXPECT_EQ(twice.error().message(), "session expired");
    EXPECT_EQ(hits().size(), 2u);
    EXPECT_EQ(given_.size(), 1u);

    ASSERT_TRUE(mossbell::store_database_account(
        database(), {"app", "refresh-1", "access-1", *uuid::parse(kPlayer), "Steve", "xuid"}));
    const std::string before = file_text(database());
    clear_hits();
    refresh_error_ = AuthError{AuthError::RefreshRejected{"AADSTS70000"}};
    auto rejected = account_skin_profile(core_, kPlayer, deps_);
    ASSERT_FALSE(rejected);
    EXPECT_EQ(rejected.error().kind(), CoreError::Kind::Auth);
    EXPECT_EQ(
        rejected.error().message(),
        "authentication failed: session expired, sign in again (" + refresh_error_->debug() + ")");
    EXPECT_EQ(hits().size(), 1u);
    EXPECT_EQ(file_text(database()), before);
}

TEST_F(LiveProfile, OtherFailuresOfTheServicesAreNotRenewed) {
    other_status_ = 500;
    auto cape = set_cape(core_, kPlayer, "c1", deps_);
    EXPECT_EQ(message(cape),
              "remote request failed: minecraft services -> 500 Internal Server Error");
    EXPECT_TRUE(given_.empty());
    EXPECT_EQ(hits().size(), 1u);
}

TEST_F(LiveProfile, AccountAndSessionFailuresComeBeforeAnyRequest) {
    struct Case {
        const char* account;
        const char* database;  // written as msa_accounts.json; nullptr removes it; "" leaves it
        const char* message;
    };
    const std::string other =
        R"({"accounts":[{"app_id":"a","refresh_token":"r","access_token":"t",)"
        R"("uuid":"11111111-2222-4333-8444-555555555555","username":"x","xuid":"y"}]})";
    const std::string blank = R"({"accounts":[{"app_id":"a","refresh_token":"","access_token":"",)"
                              R"("uuid":")" +
                              std::string(kPlayer) + R"(","username":"x","xuid":"y"}]})";
    const Case cases[] = {
        {"nobody", "", "authentication failed: account not found"},
        {kOffline, "", "authentication failed: Skins require a Microsoft account"},
        {"bad", "",
         "authentication failed: invalid account uuid: 'not-a-uuid' is not 32 hexadecimal digits "
         "in a UUID form"},
        {kPlayer, nullptr, "authentication failed: Sign in again"},
        {kPlayer, other.c_str(), "authentication failed: Sign in again"},
        {kPlayer, blank.c_str(), "authentication failed: Sign in again"},
        {kPlayer, "{garbage", "authentication failed: Corrupted"},
    };
    for (const Case& c : cases) {
        if (c.database == nullptr) {
            std::filesystem::remove(database());
        } else if (*c.database != '\0') {
            ASSERT_TRUE(platform::atomic_replace(database(), c.database));
        }
        auto profile = account_skin_profile(core_, c.account, deps_);
        ASSERT_FALSE(profile) << c.account;
        EXPECT_EQ(profile.error().message(), c.message);
        EXPECT_EQ(message(set_cape(core_, c.account, std::nullopt, deps_)), c.message);
    }
    EXPECT_TRUE(hits().empty());
    EXPECT_TRUE(given_.empty());

    ASSERT_TRUE(platform::atomic_replace(data_ / "accounts.json", "{}"));
    auto unreadable = account_skin_profile(core_, kPlayer, deps_);
    ASSERT_FALSE(unreadable);
    EXPECT_TRUE(unreadable.error().message().starts_with("failed to (de)serialize accounts: "))
        << unreadable.error().message();
}

TEST_F(LiveProfile, ApplyLooksForThePresetAndItsFileFirst) {
    const SavedSkin mine = preset(kPlayer, std::nullopt);
    EXPECT_EQ(message(apply_saved_skin(core_, kPlayer, "other-id", deps_)),
              "modpack error: Skin not found");
    EXPECT_EQ(message(apply_saved_skin(core_, "nobody", mine.id, deps_)),
              "modpack error: Skin not found");

    const SavedSkin offline = preset(kOffline, std::nullopt);
    std::filesystem::remove(offline.file);
    const std::string failed = message(apply_saved_skin(core_, kOffline, offline.id, deps_));
    EXPECT_TRUE(failed.starts_with("i/o error on " + offline.file + ": ")) << failed;
    EXPECT_EQ(
        message(apply_saved_skin(core_, kOffline, preset(kOffline, std::nullopt, "Two").id, deps_)),
        "authentication failed: Skins require a Microsoft account");
    EXPECT_TRUE(hits().empty());
}

TEST_F(LiveProfile, ApplyWearsTheSkinAndItsCapeThenSelectsThePreset) {
    const SavedSkin caped = preset(kPlayer, "c9");
    const SavedSkin bare = preset(kPlayer, std::nullopt, "Bare");
    ASSERT_EQ(message(apply_saved_skin(core_, kPlayer, caped.id, deps_)), "ok");
    ASSERT_EQ(calls(), (std::vector<std::string>{"POST /minecraft/profile/skins access-1",
                                                 "PUT /minecraft/profile/capes/active access-1"}));
    EXPECT_EQ(hits()[1].body, R"({"capeId":"c9"})");
    EXPECT_TRUE(hits()[0].locked && hits()[1].locked);
    EXPECT_EQ(load_skin_library(data_).accounts[kPlayer].selected, caped.id);

    clear_hits();
    ASSERT_EQ(message(apply_saved_skin(core_, kPlayer, bare.id, deps_)), "ok");
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"POST /minecraft/profile/skins access-1",
                                        "DELETE /minecraft/profile/capes/active access-1"}));
    EXPECT_EQ(load_skin_library(data_).accounts[kPlayer].selected, bare.id);
}

TEST_F(LiveProfile, ACapeRefusedAfterTheUploadRepeatsBothCallsAfterTheRenewal) {
    const SavedSkin caped = preset(kPlayer, "c9");
    refuse("/minecraft/profile/capes/active", {"access-1"});
    ASSERT_EQ(message(apply_saved_skin(core_, kPlayer, caped.id, deps_)), "ok");
    EXPECT_EQ(calls(), (std::vector<std::string>{"POST /minecraft/profile/skins access-1",
                                                 "PUT /minecraft/profile/capes/active access-1",
                                                 "POST /minecraft/profile/skins access-2",
                                                 "PUT /minecraft/profile/capes/active access-2"}));
    EXPECT_EQ(given_.size(), 1u);
    EXPECT_EQ(saved_access_token(), "access-2");

    // Refused again after the renewal: nothing is selected.
    const SavedSkin other = preset(kPlayer, std::nullopt, "Other");
    clear_hits();
    refuse("/minecraft/profile/skins", {"access-2", "access-3"});
    deps_.refresh = [](MsaAccount& s) -> std::expected<void, AuthError> {
        s.access_token = "access-3";
        return {};
    };
    EXPECT_EQ(message(apply_saved_skin(core_, kPlayer, other.id, deps_)), "session expired");
    EXPECT_EQ(calls(), (std::vector<std::string>{"POST /minecraft/profile/skins access-2",
                                                 "POST /minecraft/profile/skins access-3"}));
    EXPECT_EQ(load_skin_library(data_).accounts[kPlayer].selected, caped.id);
}

TEST_F(LiveProfile, SetCapeShowsOrHidesAndLeavesThePresetsAlone) {
    preset(kPlayer, "c9");
    const std::string before = file_text(skins_store_path(data_));
    ASSERT_EQ(message(set_cape(core_, kPlayer, std::string(), deps_)), "ok");
    ASSERT_EQ(message(set_cape(core_, kPlayer, std::nullopt, deps_)), "ok");
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"PUT /minecraft/profile/capes/active access-1",
                                        "DELETE /minecraft/profile/capes/active access-1"}));
    EXPECT_EQ(hits()[0].body, R"({"capeId":""})");
    EXPECT_EQ(file_text(skins_store_path(data_)), before);
}

TEST_F(LiveProfile, SeedMakesTheCurrentSkinOnlyForAnAccountWithoutPresets) {
    AccountSkins seeded = seed_current_skin(core_, kPlayer, deps_);
    ASSERT_EQ(seeded.skins.size(), 1u);
    const SavedSkin& current = seeded.skins[0];
    EXPECT_EQ(current.name, "Current skin");
    EXPECT_EQ(current.model, "slim");
    EXPECT_EQ(current.cape_id, "c2");  // the first active cape
    EXPECT_EQ(seeded.selected, current.id);
    EXPECT_EQ(file_text(current.file), kTexture);
    const auto fetched = calls();
    ASSERT_EQ(fetched.size(), 2u);
    EXPECT_EQ(fetched[1], "GET /textures/skin.png ");

    clear_hits();
    EXPECT_EQ(seed_current_skin(core_, kPlayer, deps_), seeded);
    EXPECT_TRUE(hits().empty());
}

TEST_F(LiveProfile, SeedAnswersTheListWhateverFailsOnTheWay) {
    EXPECT_EQ(seed_current_skin(core_, kOffline, deps_), AccountSkins{});
    EXPECT_EQ(seed_current_skin(core_, "nobody", deps_), AccountSkins{});
    EXPECT_TRUE(hits().empty());

    profile_ = R"({"id":"p1","name":"Steve","skins":[]})";
    EXPECT_EQ(seed_current_skin(core_, kPlayer, deps_), AccountSkins{});
    profile_ = profile_with_skin(server_.url("/textures/missing.png"));
    EXPECT_EQ(seed_current_skin(core_, kPlayer, deps_), AccountSkins{});
    refuse("/minecraft/profile", {"access-1"});
    refresh_error_ = AuthError{AuthError::Declined{}};
    EXPECT_EQ(seed_current_skin(core_, kPlayer, deps_), AccountSkins{});
    EXPECT_FALSE(std::filesystem::exists(skins_store_path(data_)));
}

TEST_F(LiveProfile, SeedTakesOverTheLegacyListBehindTheNewPreset) {
    std::filesystem::create_directories(skins_dir(data_));
    ASSERT_TRUE(platform::atomic_replace(
        skins_store_path(data_),
        R"({"accounts":{},"skins":[{"id":"old","name":"Old","file":"/nowhere/old.png","model":"classic"}]})"));
    AccountSkins seeded = seed_current_skin(core_, kPlayer, deps_);
    ASSERT_EQ(seeded.skins.size(), 2u);
    EXPECT_EQ(seeded.skins[0].name, "Current skin");
    EXPECT_EQ(seeded.skins[1].id, "old");
    EXPECT_EQ(seeded.selected, seeded.skins[0].id);
}

}  // namespace
}  // namespace vexora
