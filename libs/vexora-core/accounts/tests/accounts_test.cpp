#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "vexora-core/accounts/store.hpp"
#include "vexora-core/testing/temp_home.hpp"

namespace vexora {
namespace {

class Accounts : public testing::TempHome {
protected:
    std::string file_text() {
        std::ifstream in(data_ / "accounts.json");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void write_file(std::string_view text) {
        std::filesystem::create_directories(data_);
        std::ofstream(data_ / "accounts.json") << text;
    }
};

TEST(OfflineUuid, IsVersionThreeOfTheBareNameDigest) {
    EXPECT_EQ(offline_player_uuid("abc"), "3d5cec06-bd15-31fa-982f-5dac8c06f1c7");
    // No trimming and no case folding: each spelling is its own player.
    EXPECT_NE(offline_player_uuid("Abc"), offline_player_uuid("abc"));
    EXPECT_NE(offline_player_uuid(" abc"), offline_player_uuid("abc"));
    std::string id = offline_player_uuid("Jörg");
    EXPECT_EQ(id[14], '3');
    EXPECT_NE(std::string_view("89ab").find(id[19]), std::string_view::npos);
}

TEST_F(Accounts, MissingFileIsTheEmptyStoreAndSavesWithNullSelection) {
    auto store = load_account_store(data_);
    ASSERT_TRUE(store) << store.error().message();
    EXPECT_EQ(*store, AccountStore{});
    ASSERT_TRUE(save_account_store(data_, *store));
    EXPECT_EQ(file_text(), "{\n  \"accounts\": [],\n  \"selected\": null\n}");
}

TEST_F(Accounts, SavesThePrettyFormInTableOrderAndDropsUnknownKeys) {
    write_file(
        R"({"extra":1,"accounts":[{"kind":"microsoft","uuid":"u-1","username":"Ünï","id":"u-1","skin":"x"}]})");
    auto store = load_account_store(data_);
    ASSERT_TRUE(store) << store.error().message();
    EXPECT_EQ(store->selected, std::nullopt);
    ASSERT_TRUE(save_account_store(data_, *store));
    EXPECT_EQ(file_text(),
              "{\n  \"accounts\": [\n    {\n      \"id\": \"u-1\",\n      \"username\": \"Ünï\",\n"
              "      \"uuid\": \"u-1\",\n      \"kind\": \"microsoft\"\n    }\n  ],\n  "
              "\"selected\": null\n}");
    EXPECT_EQ(
        serialize_AccountStore(*store),
        R"({"accounts":[{"id":"u-1","username":"Ünï","uuid":"u-1","kind":"microsoft"}],"selected":null})");
}

TEST_F(Accounts, RepairsOfflineAccountsOnlyAndOnlyInMemory) {
    const std::string text = R"({"accounts":[{"id":"","username":"abc","kind":"offline"},)"
                             R"({"id":"keep","username":"abc","kind":"offline"},)"
                             R"({"id":"m","username":"M","kind":"microsoft"}],"selected":"m"})";
    write_file(text);
    auto store = load_account_store(data_);
    ASSERT_TRUE(store) << store.error().message();
    const std::string abc = "3d5cec06-bd15-31fa-982f-5dac8c06f1c7";
    ASSERT_EQ(store->accounts.size(), 3u);
    EXPECT_EQ(store->accounts[0], (Account{abc, "abc", abc, AccountKind::Offline}));
    EXPECT_EQ(store->accounts[1], (Account{"keep", "abc", abc, AccountKind::Offline}));
    EXPECT_EQ(store->accounts[2], (Account{"m", "M", "", AccountKind::Microsoft}));
    EXPECT_EQ(file_text(), text);
}

TEST_F(Accounts, RejectsMalformedFilesAsSerializationOfAccounts) {
    for (const char* text : {
             "",
             "{}",
             R"({"accounts":[{"id":"a","username":"a","kind":"Microsoft"}]})",
             R"({"accounts":[{"id":"a","kind":"offline"}]})",
             R"({"accounts":[{"id":"a","id":"b","username":"a","kind":"offline"}]})",
             R"({"accounts":[],"selected":null} x)",
         }) {
        write_file(text);
        auto store = load_account_store(data_);
        ASSERT_FALSE(store) << text;
        EXPECT_TRUE(store.error().is(CoreError::Kind::Serialization)) << text;
        EXPECT_TRUE(store.error().message().starts_with("failed to (de)serialize accounts: "))
            << text << " -> " << store.error().message();
    }
}

TEST_F(Accounts, UnreadableFileIsAnIoErrorWithItsPath) {
    std::filesystem::create_directories(data_ / "accounts.json");
    auto store = load_account_store(data_);
    ASSERT_FALSE(store);
    EXPECT_TRUE(store.error().is(CoreError::Kind::Io));
    EXPECT_NE(store.error().message().find("accounts.json"), std::string::npos)
        << store.error().message();
}

TEST(Upsert, ReplacesTheFirstSameIdInPlaceOrAppendsAndSelects) {
    AccountStore store{{{"a", "A", "a", AccountKind::Offline},
                        {"b", "B", "b", AccountKind::Offline},
                        {"a", "A2", "a", AccountKind::Offline}},
                       "b"};
    upsert_select_account(store, {"a", "New", "a", AccountKind::Microsoft});
    ASSERT_EQ(store.accounts.size(), 3u);
    EXPECT_EQ(store.accounts[0], (Account{"a", "New", "a", AccountKind::Microsoft}));
    EXPECT_EQ(store.accounts[2].username, "A2");
    EXPECT_EQ(store.selected, "a");

    upsert_select_account(store, {"A", "Cased", "A", AccountKind::Offline});
    ASSERT_EQ(store.accounts.size(), 4u);
    EXPECT_EQ(store.accounts.back().username, "Cased");
    EXPECT_EQ(store.selected, "A");
}

TEST(Selected, ASelectionNamingNoAccountIsNone) {
    AccountStore store{{{"a", "A", "a", AccountKind::Offline}}, "gone"};
    EXPECT_EQ(selected_account(store), nullptr);
    store.selected = "a";
    ASSERT_NE(selected_account(store), nullptr);
    EXPECT_EQ(selected_account(store)->username, "A");
}

}  // namespace
}  // namespace vexora
