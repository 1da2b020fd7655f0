#include "mossbell/msa/database.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "json/codec.hpp"
#include "json/reader_kind.hpp"
#include "json/value.hpp"
#include "mossbell/msa/xbl.hpp"
#include "platform/protection.hpp"
#include "test_kit/files.hpp"
#include "test_kit/scoped_env.hpp"

namespace mossbell {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMarker = "vexora-protected:v1:";

// A home and config folder of the test's own, so that the protection key is made there.
class MsaDatabase : public ::testing::Test {
protected:
    void use_config(const std::string& name) {
        home_.set("XDG_CONFIG_HOME", (root_ / name).string());
    }
    fs::path db() const { return root_ / "data" / "msa_accounts.json"; }

    void write(const std::string& text) { test_kit::write_file(db(), text); }
    std::string contents() const {
        std::ifstream in(db(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string loaded(const uuid::Uuid& id) {
        auto r = load_database_account(db(), id);
        if (!r) return r.error().to_string();
        if (!*r) return "none";
        return (*r)->username + "/" + (*r)->refresh_token + "/" + (*r)->access_token;
    }
    std::string stored_text() {
        auto data = parse_DatabaseData(contents());
        return data ? redacted_text(*data) : data.error().to_string();
    }

    test_kit::TempHome home_{"mossbell-msa"};
    fs::path root_ = home_.root();
};

uuid::Uuid id(int n) {
    uuid::Uuid u;
    u.bytes[15] = static_cast<std::uint8_t>(n);
    u.bytes[0] = 0xAB;
    return u;
}

DatabaseDataAccount account(int n, std::string name) {
    return {"app", "refresh-" + name, "access-" + name,
            id(n), std::move(name),   "xuid-" + std::to_string(n)};
}

// The record as an old version wrote it, tokens in clear, with the UUID in any text form.
std::string clear_record(std::string_view uuid_text, std::string_view name) {
    return R"({"app_id":"app","refresh_token":"r-)" + std::string(name) +
           R"(","access_token":"a-)" + std::string(name) + R"(","uuid":")" +
           std::string(uuid_text) + R"(","username":")" + std::string(name) + R"(","xuid":"x"})";
}

mode_t mode_of(const fs::path& p) {
    struct stat info {};
    EXPECT_EQ(::stat(p.c_str(), &info), 0) << p;
    return info.st_mode & 07777;
}

TEST_F(MsaDatabase, ReadsTheFileStrictly) {
    const std::string rec = clear_record("ab000000000000000000000000000001", "Alex");
    const std::string alex =
        R"({"app_id":"app","refresh_token":"<redacted>","access_token":"<redacted>","uuid":"ab000000-0000-0000-0000-000000000001","username":"Alex","xuid":"x"})";
    const std::pair<std::string, std::string> cases[] = {
        {R"({"accounts":[]})", R"({"accounts":[]})"},
        {" [ [ ] ] \n", R"({"accounts":[]})"},
        {R"({"accounts":[)" + rec + R"(], "version": 2})", R"({"accounts":[)" + alex + "]}"},
        {R"({"accounts":[["app","r","a","{AB000000-0000-0000-0000-000000000001}","Alex","x"]]})",
         R"({"accounts":[)" + alex + "]}"},
        {R"({"accounts":[{"app_id":"app","refresh_token":"","access_token":"","uuid":"urn:uuid:ab000000-0000-0000-0000-000000000001","username":"Alex","xuid":"x","extra":[{}]}]})",
         R"({"accounts":[{"app_id":"app","refresh_token":"","access_token":"","uuid":"ab000000-0000-0000-0000-000000000001","username":"Alex","xuid":"x"}]})"},
        {"", "EOF while parsing a value at line 1 column 0"},
        {"{}", "missing field `accounts` at line 1 column 2"},
        {"[]", "invalid length 0, expected struct DatabaseData with 1 element at line 1 column 2"},
        {R"({"accounts":{}})", "invalid type: map, expected a sequence at line 1 column 12"},
        {R"({"accounts":[],"accounts":[]})", "duplicate field `accounts` at line 1 column 25"},
        {R"({"accounts":[]} x)", "trailing characters at line 1 column 17"},
        {R"({"accounts":["x"]})",
         "invalid type: string \"x\", expected struct DatabaseDataAccount at line 1 column 16"},
        {R"({"accounts":[["app","r","a","ab000000000000000000000000000001","Alex"]]})",
         "invalid length 5, expected struct DatabaseDataAccount with 6 elements at line 1 column "
         "70"},
        // No path in the errors of this reader, however deep the fault.
        {R"({"accounts":[{"app_id":"app","refresh_token":"r","access_token":"a","uuid":"ab000000000000000000000000000001","username":"Alex","xuid":null}]})",
         "invalid type: null, expected a string at line 1 column 139"},
        {R"({"accounts":[{"app_id":"app","refresh_token":"r","access_token":"a","uuid":"ab000000000000000000000000000001","username":"Alex"}]})",
         "missing field `xuid` at line 1 column 128"},
        {R"({"accounts":[{"app_id":"a","app_id":"b"}]})",
         "duplicate field `app_id` at line 1 column 35"},
        {R"({"accounts":[{"uuid":7}]})",
         "invalid type: integer `7`, expected a formatted UUID string at line 1 column 22"},
        {R"({"accounts":[{"uuid":"ab00-00"}]})",
         "invalid value: string \"ab00-00\", expected a formatted UUID string at line 1 column 30"},
        {R"({"accounts":[{"refresh_token":1}]})",
         "invalid type: integer `1`, expected a string at line 1 column 31"},
    };
    for (const auto& [input, want] : cases) {
        auto r = parse_DatabaseData(input);
        EXPECT_EQ(r ? redacted_text(*r) : r.error().to_string(), want) << input;
    }
}

TEST_F(MsaDatabase, TokensAreNeverWrittenClear) {
    ASSERT_TRUE(store_database_account(db(), account(1, "Alex")));
    ASSERT_TRUE(store_database_account(db(), account(2, "Sam")));
    const std::string text = contents();
    for (const char* secret : {"refresh-Alex", "access-Alex", "refresh-Sam", "access-Sam"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    EXPECT_EQ(mode_of(db()), 0600u);
    // Compact, keys in order, no final line break.
    EXPECT_EQ(
        stored_text(),
        R"({"accounts":[{"app_id":"app","refresh_token":"<redacted>","access_token":"<redacted>","uuid":"ab000000-0000-0000-0000-000000000001","username":"Alex","xuid":"xuid-1"},)"
        R"({"app_id":"app","refresh_token":"<redacted>","access_token":"<redacted>","uuid":"ab000000-0000-0000-0000-000000000002","username":"Sam","xuid":"xuid-2"}]})");
    EXPECT_EQ(
        text.rfind(R"({"accounts":[{"app_id":"app","refresh_token":")" + std::string(kMarker), 0),
        0u);
    EXPECT_EQ(text.find_first_of(" \n"), std::string::npos);
    EXPECT_EQ(text.back(), '}');
    // Read back clear, and a second write does not protect the protected value again.
    EXPECT_EQ(loaded(id(1)), "Alex/refresh-Alex/access-Alex");
    auto alex = load_database_account(db(), id(1));
    ASSERT_TRUE(alex && *alex);
    ASSERT_TRUE(store_database_account(db(), **alex));
    EXPECT_EQ(loaded(id(1)), "Alex/refresh-Alex/access-Alex");
    // Only the file is left in the folder: the temporary was moved into place.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(db().parent_path()))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"msa_accounts.json"});
}

TEST_F(MsaDatabase, ClearTokensOfEarlierFilesAreUsedThenProtected) {
    write(R"({"accounts":[)" + clear_record("AB000000000000000000000000000001", "Alex") + "]}");
    ::chmod(db().c_str(), 0644);
    EXPECT_EQ(loaded(id(1)), "Alex/r-Alex/a-Alex");
    ASSERT_TRUE(store_database_account(db(), account(2, "Sam")));
    EXPECT_EQ(contents().find("r-Alex"), std::string::npos);
    EXPECT_EQ(mode_of(db()), 0600u);
    EXPECT_EQ(loaded(id(1)), "Alex/r-Alex/a-Alex");
    EXPECT_EQ(loaded(id(2)), "Sam/refresh-Sam/access-Sam");
}

TEST_F(MsaDatabase, TokensThatDoNotUnprotectReadEmpty) {
    ASSERT_TRUE(store_database_account(db(), account(1, "Alex")));
    // Another user's key: the file still reads, the session's tokens are empty.
    use_config("other-config");
    EXPECT_EQ(loaded(id(1)), "Alex//");
    // A damaged value beside a good one.
    use_config("config");
    auto good = platform::protect("fine");
    ASSERT_TRUE(good) << good.error();
    write(R"({"accounts":[{"app_id":"app","refresh_token":")" + std::string(kMarker) +
          R"(AAAA","access_token":")" + *good +
          R"(","uuid":"ab000000000000000000000000000001","username":"Alex","xuid":"x"}]})");
    EXPECT_EQ(loaded(id(1)), "Alex//fine");
}

TEST_F(MsaDatabase, SessionsOutliveAKeyMovedAwayAndReadAgainWhenItReturns) {
    ASSERT_TRUE(store_database_account(db(), account(1, "Alex")));
    ASSERT_TRUE(store_database_account(db(), account(2, "Sam")));
    // Each record's two stored token texts, by user name, as the file holds them.
    auto stored_tokens = [&] {
        std::map<std::string, std::string> out;
        auto file = json::parse_value(contents());
        if (!file) return out;
        for (const auto& a : file->find("accounts")->items())
            out[a.find("username")->as_string()] =
                a.find("refresh_token")->as_string() + " " + a.find("access_token")->as_string();
        return out;
    };
    const auto before = stored_tokens();
    const fs::path key = root_ / "config" / "VexoraLauncher" / "protection.key";
    const fs::path aside = root_ / "key-aside";
    fs::rename(key, aside);

    EXPECT_EQ(loaded(id(1)), "Alex//");
    // Writing one account makes a fresh key and leaves the other sessions as they were stored.
    ASSERT_TRUE(store_database_account(db(), account(3, "Kim")));
    ASSERT_TRUE(fs::exists(key));
    ASSERT_TRUE(store_database_account(db(), account(1, "Alex2")));
    auto now = stored_tokens();
    EXPECT_EQ(now.at("Sam"), before.at("Sam"));
    EXPECT_NE(now.at("Alex2"), before.at("Alex"));
    EXPECT_EQ(loaded(id(3)), "Kim/refresh-Kim/access-Kim");

    // The old key back: Sam's session reads again; those made under the fresh key are kept
    // sealed in turn, and removing one of them hands no stored text out.
    fs::rename(aside, key);
    EXPECT_EQ(loaded(id(2)), "Sam/refresh-Sam/access-Sam");
    EXPECT_EQ(loaded(id(1)), "Alex2//");
    auto removed = remove_database_account(db(), id(3));
    ASSERT_TRUE(removed && *removed);
    EXPECT_EQ((*removed)->refresh_token + (*removed)->access_token, "");
    EXPECT_EQ(stored_tokens().at("Alex2"), now.at("Alex2"));
    EXPECT_EQ(stored_tokens().size(), 2u);
    EXPECT_EQ(loaded(id(2)), "Sam/refresh-Sam/access-Sam");
}

TEST_F(MsaDatabase, LoadTellsNotSavedFromUnreadable) {
    EXPECT_EQ(loaded(id(1)), "none");  // neither folder nor file
    write(R"({"accounts":[]})");
    EXPECT_EQ(loaded(id(1)), "none");
    write("");
    EXPECT_EQ(loaded(id(1)), "Corrupted");
    write(R"({"accounts":[)" + clear_record("ab000000000000000000000000000001", "Alex") + "]} x");
    EXPECT_EQ(loaded(id(1)), "Corrupted");
    fs::remove(db());
    fs::create_directory(db());
    EXPECT_EQ(loaded(id(1)), "Io(Is a directory)");
}

TEST_F(MsaDatabase, UuidsMatchInAnyTextForm) {
    write(R"({"accounts":[)" + clear_record("AB000000000000000000000000000001", "Upper") + "," +
          clear_record("urn:uuid:ab000000-0000-0000-0000-000000000002", "Urn") + "," +
          clear_record("{ab000000-0000-0000-0000-000000000003}", "Braced") + "]}");
    EXPECT_EQ(loaded(id(1)), "Upper/r-Upper/a-Upper");
    EXPECT_EQ(loaded(id(2)), "Urn/r-Urn/a-Urn");
    EXPECT_EQ(loaded(id(3)), "Braced/r-Braced/a-Braced");
    EXPECT_EQ(loaded(id(4)), "none");
    ASSERT_TRUE(store_database_account(db(), account(4, "New")));
    auto text = contents();
    for (const char* written :
         {"\"ab000000-0000-0000-0000-000000000001\"", "\"ab000000-0000-0000-0000-000000000002\"",
          "\"ab000000-0000-0000-0000-000000000003\""})
        EXPECT_NE(text.find(written), std::string::npos) << written;
}

TEST_F(MsaDatabase, StoreReplacesTheFirstOrAppends) {
    ASSERT_TRUE(store_database_account(db(), account(1, "A")));
    ASSERT_TRUE(store_database_account(db(), account(2, "B")));
    ASSERT_TRUE(store_database_account(db(), account(3, "C")));
    auto b2 = account(2, "B2");
    ASSERT_TRUE(store_database_account(db(), b2));
    auto names = [&] {
        auto data = parse_DatabaseData(contents());
        std::string out;
        if (data)
            for (const auto& a : data->accounts) out += a.username + ",";
        return out;
    };
    EXPECT_EQ(names(), "A,B2,C,");

    // Two records of one UUID: look-up and store act on the first, remove takes only it.
    write(R"({"accounts":[)" + clear_record("ab000000000000000000000000000001", "First") + "," +
          clear_record("ab000000000000000000000000000001", "Second") + "]}");
    EXPECT_EQ(loaded(id(1)), "First/r-First/a-First");
    ASSERT_TRUE(store_database_account(db(), account(1, "Renewed")));
    EXPECT_EQ(names(), "Renewed,Second,");
    auto removed = remove_database_account(db(), id(1));
    ASSERT_TRUE(removed && *removed);
    EXPECT_EQ((*removed)->username, "Renewed");
    EXPECT_EQ((*removed)->refresh_token, "refresh-Renewed");
    EXPECT_EQ(names(), "Second,");
    EXPECT_EQ(loaded(id(1)), "Second/r-Second/a-Second");
}

TEST_F(MsaDatabase, StoreReplacesAnUnreadableFile) {
    for (
        std::string bad :
        {std::string(),
         std::string(
             R"({"accounts":[{"app_id":"app","refresh_token":"r","access_token":"a","uuid":"ab000000000000000000000000000002","username":"Old","xuid":null}]})")}) {
        write(bad);
        EXPECT_EQ(loaded(id(2)), "Corrupted");
        ASSERT_TRUE(store_database_account(db(), account(1, "Alex")));
        EXPECT_EQ(loaded(id(1)), "Alex/refresh-Alex/access-Alex");
        EXPECT_EQ(loaded(id(2)), "none");
    }
}

TEST_F(MsaDatabase, RemoveWritesOnlyWhenItTakesARecord) {
    // A missing file is created empty and stays so: later look-ups find it unreadable.
    auto none = remove_database_account(db(), id(1));
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);
    EXPECT_TRUE(fs::exists(db()));
    EXPECT_EQ(fs::file_size(db()), 0u);
    EXPECT_EQ(mode_of(db()), 0600u);
    EXPECT_EQ(loaded(id(1)), "Corrupted");

    // No such record, or an unreadable file: untouched, same bytes and time.
    for (std::string text :
         {R"({"accounts":[)" + clear_record("ab000000000000000000000000000002", "B") + "]}",
          std::string("{\"accounts\":[1]}")}) {
        write(text);
        auto before = fs::last_write_time(db());
        auto r = remove_database_account(db(), id(1));
        ASSERT_TRUE(r);
        EXPECT_FALSE(*r);
        EXPECT_EQ(contents(), text);
        EXPECT_EQ(fs::last_write_time(db()), before);
    }

    write(R"({"accounts":[)" + clear_record("ab000000000000000000000000000001", "Only") + "]}");
    auto only = remove_database_account(db(), id(1));
    ASSERT_TRUE(only && *only);
    EXPECT_EQ(contents(), R"({"accounts":[]})");
    EXPECT_EQ(loaded(id(1)), "none");
}

TEST_F(MsaDatabase, FileSystemFailuresAreIo) {
    fs::create_directories(root_ / "data");
    std::ofstream(root_ / "data" / "file") << "x";
    auto inside_a_file = root_ / "data" / "file" / "msa_accounts.json";
    auto stored = store_database_account(inside_a_file, account(1, "A"));
    ASSERT_FALSE(stored);
    EXPECT_EQ(stored.error().kind, DatabaseError::Kind::Io);
    auto loaded = load_database_account(inside_a_file, id(1));
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error().to_string(), "Io(Not a directory)");

    // A protection key that cannot be used fails the write and leaves the old file in place.
    write(R"({"accounts":[]})");
    fs::create_directories(root_ / "broken" / "VexoraLauncher");
    std::ofstream(root_ / "broken" / "VexoraLauncher" / "protection.key") << "short";
    ::chmod((root_ / "broken" / "VexoraLauncher" / "protection.key").c_str(), 0600);
    use_config("broken");
    auto refused = store_database_account(db(), account(1, "A"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, DatabaseError::Kind::WriteFailed);
    EXPECT_EQ(refused.error().to_string().rfind("WriteFailed(protection key file '", 0), 0u)
        << refused.error().to_string();
    EXPECT_EQ(contents(), R"({"accounts":[]})");
}

TEST(XblXui, ReadsFromTheReplyBody) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"uhs":"1234","other":{"x":[1]}})", R"({"uhs":"1234"})"},
        {R"(["1234"])", R"({"uhs":"1234"})"},
        {R"({})", "missing field `uhs` at line 1 column 2"},
        {R"({"uhs":null})", "invalid type: null, expected a string at line 1 column 11"},
        {R"("1234")", "invalid type: string \"1234\", expected struct XblXui at line 1 column 6"},
        {R"({"uhs":"1"} {})", "trailing characters at line 1 column 13"},
    };
    for (auto [input, want] : cases) {
        auto r = json::read_text<XblXui>(input, json::text_options(json::ReaderKind::Body));
        EXPECT_EQ(r ? json::to_text(*r, json::Layout::Compact) : r.error().to_string(), want)
            << input;
    }
}

}  // namespace
}  // namespace mossbell
