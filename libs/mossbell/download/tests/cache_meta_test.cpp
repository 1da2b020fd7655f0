/*
 * Tests the record kept beside a cached download: its JSON text, the request headers made from it,
 * and its storing and loading on disk. The first tests work on strings alone and share abc_record,
 * which describes the three bytes "abc". The fixture then puts a real file with that content in a
 * temporary folder, so the same record is valid until a test changes the file or the record.
 */
#include "mossbell/download/cache_meta.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace mossbell {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kAbcSha = "a9993e364706816aba3e25717850c26c9cd0d89d";  // SHA-1 of "abc"

CacheMeta abc_record() {
    CacheMeta m;
    m.url = "https://example.invalid/a.jar";
    m.size = 3;
    m.sha1 = *json::Sha1::from_hex(kAbcSha);
    // The quotes belong to the tag's value, which is why the JSON text shows them escaped.
    m.etag = "\"v1\"";
    return m;
}

TEST(CacheMetaJson, WritesEveryKeyCompactly) {
    const std::string text = cache_meta_text(abc_record());
    EXPECT_EQ(
        text,
        R"({"url":"https://example.invalid/a.jar","size":3,"sha1":"a9993e364706816aba3e25717850c26c9cd0d89d","etag":"\"v1\"","last_modified":null})");
    auto back = read_cache_meta(text);
    ASSERT_TRUE(back) << back.error().to_string();
    EXPECT_EQ(*back, abc_record());
    EXPECT_EQ(cache_meta_text(*back), text);
}

TEST(CacheMetaJson, Reads) {
    const std::string sha = std::string(kAbcSha);
    // Each pair is an input and either the rewritten record or the error text. A record may be an
    // array of all five values or an object, where the two validators may be left out and unknown
    // keys are skipped. Columns count characters from 1: in the three-value array, 8 characters
    // precede the digest, 40 make it up and 2 close it, hence column 50.
    const std::pair<std::string, std::string> cases[] = {
        {R"(["u",3,")" + sha + R"(",null,"Tue, 01 Jan 2030 00:00:00 GMT"]  )",
         R"({"url":"u","size":3,"sha1":")" + sha +
             R"(","etag":null,"last_modified":"Tue, 01 Jan 2030 00:00:00 GMT"})"},
        {R"({"sha1":")" + sha + R"(","size":3,"url":"u","extra":{"a":[]}})",
         R"({"url":"u","size":3,"sha1":")" + sha + R"(","etag":null,"last_modified":null})"},
        {R"(["u",3,")" + sha + R"("])",
         "invalid length 3, expected struct CacheMeta with 5 elements at line 1 column 50"},
        {R"({"etag":"e"})", "missing field `url` at line 1 column 12"},
        {R"({"url":"u","sha1":")" + sha + R"("})", "missing field `size` at line 1 column 61"},
        {R"({"url":"u","size":3})", "missing field `sha1` at line 1 column 20"},
        {R"({"url":"u","size":3,"sha1":")" + sha.substr(1) + R"("})",
         "invalid bytes string (40 hex characters) at line 1 column 68"},
        {R"({"url":"u","url":"v"})", "duplicate field `url` at line 1 column 16"},
        {R"({"url":"u","size":3,"sha1":")" + sha + R"("} {})",
         "trailing characters at line 1 column 72"},
        {R"({"url":"u","size":3,"sha1":")" + sha, "EOF while parsing a string at line 1 column 68"},
        {"", "EOF while parsing a value at line 1 column 0"},
    };
    for (const auto& [input, want] : cases) {
        auto r = read_cache_meta(input);
        EXPECT_EQ(r ? cache_meta_text(*r) : r.error().to_string(), want) << input;
    }
}

TEST(CacheMeta, ConditionalHeadersOnlyForPresentValidators) {
    // The record starts with an etag alone, so swapping it for a date shows each header by itself.
    CacheMeta m = abc_record();
    m.etag.reset();
    m.last_modified = "Tue, 01 Jan 2030 00:00:00 GMT";
    using Headers = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(conditional_headers(m),
              (Headers{{"If-Modified-Since", "Tue, 01 Jan 2030 00:00:00 GMT"}}));
    EXPECT_EQ(conditional_headers(abc_record()), (Headers{{"If-None-Match", "\"v1\""}}));
}

class CacheMetaFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "cache-meta-XXXXXX").string();
        // mkdtemp fills in the X's in place, so it needs the string's own writable buffer.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        file_ = root_ / "a.jar";
        write(file_, "abc");
    }
    void TearDown() override { fs::remove_all(root_); }

    static void write(const fs::path& p, std::string_view text) {
        std::ofstream(p, std::ios::binary) << text;
    }
    static std::string slurp(const fs::path& p) {
        std::ostringstream s;
        s << std::ifstream(p, std::ios::binary).rdbuf();
        return s.str();
    }
    // The record in use for `file_`, or "none"; a system error fails the test.
    std::optional<CacheMeta> usable() {
        // The result has two layers: an error means the system failed, an empty optional that no
        // record can be used.
        auto r = load_cache_meta(file_);
        EXPECT_TRUE(r) << (r ? "" : r.error().message());
        return r ? *r : std::nullopt;
    }

    fs::path root_;
    fs::path file_;
};

TEST_F(CacheMetaFiles, StoredBesideTheFileAndUsedWhileItMatches) {
    EXPECT_EQ(cache_meta_path(file_), root_ / "a.jar.cache");
    ASSERT_TRUE(store_cache_meta(file_, abc_record()));
    EXPECT_EQ(slurp(root_ / "a.jar.cache"), cache_meta_text(abc_record()));
    EXPECT_EQ(usable(), abc_record());

    write(file_, "abd");  // same length, other content
    EXPECT_EQ(usable(), std::nullopt);
    // Four bytes where the record says three.
    write(file_, "abcd");
    EXPECT_EQ(usable(), std::nullopt);
    fs::remove(file_);
    EXPECT_EQ(usable(), std::nullopt);
}

TEST_F(CacheMetaFiles, NoValidatorsNoRecord) {
    CacheMeta m = abc_record();
    m.etag.reset();
    // Storing succeeds though nothing is written: without a validator there is no conditional
    // request to make.
    ASSERT_TRUE(store_cache_meta(file_, m));
    EXPECT_FALSE(fs::exists(cache_meta_path(file_)));
    EXPECT_EQ(usable(), std::nullopt);
}

TEST_F(CacheMetaFiles, DamagedRecordsAreIgnoredSilently) {
    const std::string good = cache_meta_text(abc_record());
    // Empty, cut in half, followed by extra text, and with a digest one hex digit short.
    const std::string damaged[] = {
        "",
        good.substr(0, good.size() / 2),
        good + " trailing",
        R"({"url":"u","size":3,"sha1":"a9993e364706816aba3e25717850c26c9cd0d89"})",
    };
    for (const auto& text : damaged) {
        write(cache_meta_path(file_), text);
        EXPECT_EQ(usable(), std::nullopt) << text;
    }
    // Unknown keys do not damage a record.
    write(cache_meta_path(file_), good.substr(0, good.size() - 1) + R"(,"added":1})");
    EXPECT_EQ(usable(), abc_record());
    // A record that opens but cannot be read counts as damaged.
    fs::remove(cache_meta_path(file_));
    // A folder in the record's place can be opened for reading on Linux, but reading it fails.
    fs::create_directory(cache_meta_path(file_));
    EXPECT_EQ(usable(), std::nullopt);
}

TEST_F(CacheMetaFiles, OtherSystemErrorsFailNamingTheFile) {
    // A regular file where a folder should be: opening below it is "not a directory".
    const fs::path below = file_ / "b.jar";
    auto r = load_cache_meta(below);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().path, cache_meta_path(below));
    EXPECT_EQ(r.error().message(),
              "i/o error on " + cache_meta_path(below).string() + ": Not a directory");
    auto w = store_cache_meta(below, abc_record());
    ASSERT_FALSE(w);
    EXPECT_EQ(w.error().path, cache_meta_path(below));
}

}  // namespace
}  // namespace mossbell
