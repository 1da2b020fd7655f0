// The token database is reached only under the accounts lock, at the data folder's
// msa_accounts.json.
#include "vexora-core/accounts/token_database.hpp"

#include <gtest/gtest.h>

#include <future>

#include "vexora-core/testing/temp_home.hpp"

namespace vexora {
namespace {

// Points a CoreContext at the temporary data folder, so the tests reach the database just as
// callers do, through with_token_database.
class TokenDatabaseTest : public testing::TempHome {
protected:
    void SetUp() override {
        TempHome::SetUp();
        core_.data_dir = data_;
    }
    // Asked from another thread: try_lock on a mutex the caller holds is undefined.
    bool locked_elsewhere() {
        // The explicit async policy matters: a deferred task would run inside get() on the calling
        // thread, which may already hold the mutex.
        return std::async(std::launch::async,
                          [this] {
                              if (!core_.accounts_lock->try_lock()) return true;
                              // A probe that got the lock must give it back, or the next
                              // with_token_database would block.
                              core_.accounts_lock->unlock();
                              return false;
                          })
            .get();
    }
    CoreContext core_;
};

TEST_F(TokenDatabaseTest, WorkRunsUnderTheAccountsLockOnTheDataFoldersDatabase) {
    const uuid::Uuid player = *uuid::parse("0f8fad5b-d9cb-469f-a165-70867728950e");
    const MsaAccount session{"app", "refresh", "access", player, "Steve", "xuid"};

    const bool stored = with_token_database(core_, [&](const TokenDatabase& tokens) {
        // EXPECT rather than ASSERT, since this lambda returns a bool and a failing ASSERT returns
        // nothing.
        EXPECT_TRUE(locked_elsewhere());
        return tokens.store(session).has_value();
    });
    ASSERT_TRUE(stored);
    EXPECT_FALSE(locked_elsewhere());
    ASSERT_TRUE(std::filesystem::exists(data_ / "msa_accounts.json"));
    // Read through mossbell with the path spelled out, so a TokenDatabase opened on a wrong file
    // could not pass.
    auto on_disk = mossbell::load_database_account(data_ / "msa_accounts.json", player);
    ASSERT_TRUE(on_disk && *on_disk);
    EXPECT_EQ(**on_disk, session);

    with_token_database(core_, [&](const TokenDatabase& tokens) {
        auto loaded = tokens.load(player);
        // The outer test is for a read error, the inner one for a missing record.
        ASSERT_TRUE(loaded && *loaded);
        EXPECT_EQ(**loaded, session);
        auto removed = tokens.remove(player);
        ASSERT_TRUE(removed && *removed);
        auto gone = tokens.load(player);
        ASSERT_TRUE(gone);
        EXPECT_FALSE(*gone);
    });
}

}  // namespace
}  // namespace vexora
