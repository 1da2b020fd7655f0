#include "vexora-core/accounts/operations.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "mossbell/msa/database.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/accounts/store.hpp"
#include "vexora-core/testing/temp_home.hpp"

namespace vexora {
namespace {

constexpr const char* kMsUuid = "0f8fad5b-d9cb-469f-a165-70867728950e";

class AccountOperations : public testing::TempHome {
protected:
    void SetUp() override {
        TempHome::SetUp();
        core_.data_dir = data_;
    }
    void write_store(const AccountStore& store) { ASSERT_TRUE(save_account_store(data_, store)); }
    std::vector<std::string> ids(const AccountStore& store) {
        std::vector<std::string> out;
        for (const Account& a : store.accounts) out.push_back(a.id);
        return out;
    }
    CoreContext core_;
};

TEST_F(AccountOperations, SelectingAnUnknownIdChangesNothingOnDisk) {
    auto store = select_account(data_, "nobody");
    ASSERT_TRUE(store) << store.error().message();
    EXPECT_EQ(*store, AccountStore{});
    EXPECT_FALSE(std::filesystem::exists(data_ / "accounts.json"));

    write_store(
        {{{"a", "A", "a", AccountKind::Offline}, {"b", "B", "b", AccountKind::Offline}}, "a"});
    store = select_account(data_, "b");
    ASSERT_TRUE(store);
    EXPECT_EQ(load_account_store(data_)->selected, "b");
}

TEST_F(AccountOperations, OfflineNamesAreTakenAsTypedAndTheSameNameReplacesInPlace) {
    ASSERT_TRUE(add_offline_account(data_, "abc"));
    ASSERT_TRUE(add_offline_account(data_, "ABC"));
    ASSERT_TRUE(add_offline_account(data_, ""));
    auto store = add_offline_account(data_, "abc");
    ASSERT_TRUE(store) << store.error().message();
    const std::string abc = "3d5cec06-bd15-31fa-982f-5dac8c06f1c7";
    EXPECT_EQ(ids(*store),
              (std::vector<std::string>{abc, offline_player_uuid("ABC"), offline_player_uuid("")}));
    EXPECT_EQ(store->accounts[0], (Account{abc, "abc", abc, AccountKind::Offline}));
    EXPECT_EQ(store->selected, abc);
    EXPECT_EQ(*load_account_store(data_), *store);
}

TEST_F(AccountOperations, RemovingRepairsTheSelectionAndSavesEvenWhenNothingWasRemoved) {
    write_store({{{"a", "A", "a", AccountKind::Offline},
                  {"b", "B", "b", AccountKind::Offline},
                  {"a", "A again", "a", AccountKind::Offline}},
                 "a"});
    auto store = remove_account(core_, "a");
    ASSERT_TRUE(store) << store.error().message();
    EXPECT_EQ(ids(*store), std::vector<std::string>{"b"});
    EXPECT_EQ(store->selected, "b");

    store = remove_account(core_, "b");
    ASSERT_TRUE(store);
    EXPECT_EQ(*store, AccountStore{});

    std::filesystem::remove(data_ / "accounts.json");
    ASSERT_TRUE(remove_account(core_, "none"));
    EXPECT_TRUE(std::filesystem::exists(data_ / "accounts.json"));
}

TEST_F(AccountOperations, RemovingAMicrosoftAccountForgetsItsSession) {
    auto id = *uuid::parse(kMsUuid);
    auto other = *uuid::parse("11111111-2222-3333-4444-555555555555");
    const auto database = data_ / "msa_accounts.json";
    std::filesystem::create_directories(data_);
    ASSERT_TRUE(mossbell::store_database_account(database, {"app", "", "", id, "Ms", "x"}));
    ASSERT_TRUE(mossbell::store_database_account(database, {"app", "", "", other, "Other", "y"}));
    core_.session_cache->with([&](auto& cache) { cache[kMsUuid] = {}; });
    write_store({{{kMsUuid, "Ms", kMsUuid, AccountKind::Microsoft}}, kMsUuid});

    auto store = remove_account(core_, kMsUuid);
    ASSERT_TRUE(store) << store.error().message();
    EXPECT_EQ(*store, AccountStore{});
    EXPECT_FALSE(mossbell::load_database_account(database, id)->has_value());
    EXPECT_TRUE(mossbell::load_database_account(database, other)->has_value());
    EXPECT_TRUE(core_.session_cache->with([](auto& cache) { return cache.empty(); }));
}

TEST_F(AccountOperations, AnUnreadableStoreFailsTheCommandsButNotTheStatus) {
    std::filesystem::create_directories(data_);
    std::ofstream(data_ / "accounts.json") << "{}";
    for (auto result : {select_account(data_, "a"), add_offline_account(data_, "a"),
                        remove_account(core_, "a")}) {
        ASSERT_FALSE(result);
        EXPECT_TRUE(result.error().message().starts_with("failed to (de)serialize accounts: "));
    }
    EXPECT_EQ(account_status(core_, platform::load_endpoints(data_), "a"), "needs_relogin");
}

TEST_F(AccountOperations, StatusOfOfflineMissingAndMicrosoftAccounts) {
    write_store({{{"off", "Off", "off", AccountKind::Offline},
                  {"ms", "Ms", "not a uuid", AccountKind::Microsoft}},
                 {}});
    EXPECT_EQ(account_status(core_, platform::load_endpoints(data_), "off"), "offline");
    EXPECT_EQ(account_status(core_, platform::load_endpoints(data_), "gone"), "needs_relogin");
    EXPECT_EQ(account_status(core_, platform::load_endpoints(data_), "ms"), "needs_relogin");
}

}  // namespace
}  // namespace vexora
