// The page cache and fetch_provider_page against a fake site on 127.0.0.1, with the cache in
// a temporary XDG_CACHE_HOME.
#include "vexora-core/schematic_web/page_cache.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "test_kit/files.hpp"
#include "test_kit/local_server.hpp"
#include "test_kit/scoped_env.hpp"
#include "vexora-core/schematic_web/cache_client.hpp"
#include "vexora-core/schematic_web/text_charset.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;

// The handlers run on the server's threads while the test body waits inside a fetch. A test
// therefore changes status_, body_ and content_type_ between fetches, never during one.
class PageCache : public ::testing::Test {
protected:
    // Stopped before the members its handlers use go away.
    ~PageCache() { server_.stop(); }
    void SetUp() override {
        server_.http.Get("/site/page", [this](const httplib::Request&, httplib::Response& res) {
            ++hits_;
            res.status = status_;
            res.set_content(body_, content_type_);
        });
        // /hop/N redirects N times before it answers.
        server_.http.Get(R"(/hop/(\d+))",
                         [this](const httplib::Request& req, httplib::Response& res) {
                             // The number in the path counts down: /hop/2 redirects to /hop/1,
                             // then to /hop/0, which answers. /hop/N thus costs N redirects and N
                             // + 1 requests.
                             const int left = std::stoi(req.matches[1]);
                             if (left > 0) {
                                 res.set_redirect("/hop/" + std::to_string(left - 1));
                                 return;
                             }
                             // Only the final hop records the headers, so they show what the
                             // client still sends after being redirected.
                             std::lock_guard lock(mutex_);
                             agent_ = req.get_header_value("User-Agent");
                             accept_ = req.get_header_value("Accept");
                             res.set_content("landed", "text/html");
                         });
        ASSERT_TRUE(server_.start());
        url_ = server_.url("/site/page");
    }

    fs::path folder() const {
        return home_.root() / "cache" / "vexora" / "schematic-provider-pages";
    }
    // Dereferences the optional path, so call it only while a cache folder can be worked out, not
    // after both XDG_CACHE_HOME and HOME are unset.
    fs::path file_of(const std::string& key) const { return *cached_page_path(key); }
    // Writes the file by hand instead of through write_cached_page, so that a test can choose
    // fetched_at. The body goes in without JSON escaping and must hold no quotes, backslashes or
    // control characters.
    void store(const std::string& body, std::uint64_t fetched_at) {
        test_kit::write_file(
            file_of(page_key_get(url_)),
            "{\"fetched_at\":" + std::to_string(fetched_at) + ",\"body\":\"" + body + "\"}");
    }
    // Folds the page and the error message into one string, so a single EXPECT_EQ covers either
    // outcome and prints the error when a page was expected.
    std::string fetch(std::uint64_t max_age = 300) {
        auto page = fetch_provider_page(url_, max_age);
        return page ? *page : page.error().message();
    }

    test_kit::TempHome home_{"vexora-pages"};
    test_kit::LocalServer server_;
    std::string url_;
    // Counts requests to /site/page only. It is atomic because the server's thread increments it
    // and the test reads it.
    std::atomic<int> hits_{0};
    int status_ = 200;
    std::string body_ = "<p>fresh</p>";
    std::string content_type_ = "text/html";
    // Guards agent_ and accept_, which a handler writes and the test reads.
    std::mutex mutex_;
    std::string agent_, accept_;
};

TEST_F(PageCache, FileIsTheSha256OfTheKeyUnderLocalData) {
    // The expected name is the SHA-256 of the three bytes "abc", so the key alone decides the file
    // name.
    EXPECT_EQ(cached_page_path("abc"),
              folder() / "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad.json");
    // A GET and a POST with an empty body get separate files, and so do addresses that differ only
    // in a trailing slash: the key is not normalised.
    EXPECT_NE(cached_page_path(page_key_get(url_)), cached_page_path(page_key_post(url_, "")));
    EXPECT_NE(cached_page_path(page_key_get(url_)), cached_page_path(page_key_get(url_ + "/")));

    // Without XDG_CACHE_HOME the path falls back to .cache under HOME. The environment is read
    // again on this call, not remembered from the first one.
    home_.unset("XDG_CACHE_HOME");
    EXPECT_EQ(cached_page_path("abc"),
              home_.home() / ".cache" / "vexora" / "schematic-provider-pages" /
                  "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad.json");
}

TEST_F(PageCache, WritesCompactJsonAndReadsItBack) {
    // write_cached_page stamps the time itself, so the test can only bound it from below with a
    // clock reading taken first.
    const auto before = *unix_seconds_now();
    write_cached_page(page_key_post(url_, "a=1"), "x\"y\n");
    const auto page = read_cached_page(page_key_post(url_, "a=1"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->body, "x\"y\n");
    EXPECT_GE(page->fetched_at, before);
    // Pins the exact bytes: fetched_at first, no spaces, and the quote and newline of the body
    // escaped.
    EXPECT_EQ(test_kit::contents(file_of(page_key_post(url_, "a=1"))),
              "{\"fetched_at\":" + std::to_string(page->fetched_at) + ",\"body\":\"x\\\"y\\n\"}");
    EXPECT_FALSE(read_cached_page(page_key_get(url_)));
    // Only the page file is left in the folder: the temporary file was renamed.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder()), fs::directory_iterator()), 1);
}

TEST_F(PageCache, MalformedFilesAreMisses) {
    struct Case {
        std::string text;
        bool reads;
    };
    // Unknown fields, outer whitespace and the positional form [fetched_at, body] are read. A
    // missing or repeated field, a time that is not a non-negative integer, trailing text, swapped
    // positions and an empty file are misses.
    const std::vector<Case> cases = {
        {R"({"body":"b","extra":[1],"fetched_at":5})", true},
        {R"([5,"b"])", true},
        {R"( {"fetched_at":5,"body":"b"} )", true},
        {R"({"fetched_at":5})", false},
        {R"({"fetched_at":"5","body":"b"})", false},
        {R"({"fetched_at":-5,"body":"b"})", false},
        {R"({"fetched_at":5.5,"body":"b"})", false},
        {R"({"fetched_at":5,"body":"b","body":"c"})", false},
        {R"({"fetched_at":5,"body":"b"} x)", false},
        {R"(["b",5])", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        test_kit::write_file(file_of("k"), c.text);
        const auto page = read_cached_page("k");
        EXPECT_EQ(page.has_value(), c.reads);
        if (page) {
            // Each readable case encodes the same page, so one expected value serves them.
            EXPECT_EQ(*page, (CachedPage{5, "b"}));
        }
    }
    // A malformed file is fetched again and replaced.
    test_kit::write_file(file_of(page_key_get(url_)), R"({"fetched_at":"now"})");
    EXPECT_EQ(fetch(), "<p>fresh</p>");
    EXPECT_EQ(hits_, 1);
    EXPECT_EQ(read_cached_page(page_key_get(url_))->body, "<p>fresh</p>");
}

TEST(PageFreshness, AgeAgainstMaxAge) {
    struct Case {
        std::uint64_t fetched_at, max_age;
        std::optional<std::uint64_t> now;
        bool fresh;
    };
    // A page is fresh while its age is below max_age: at 1299 the age is 299 of 300, at 1300 it is
    // 300 and too old. A time in the future counts as age 0, which passes a max_age of 1 but not
    // 0. With no clock reading, a page stamped 0 is still fresh.
    const std::vector<Case> cases = {
        {1000, 300, 1299, true},
        {1000, 300, 1300, false},
        {1000, 300, 5000, false},
        {9000, 1, 1000, true},
        {9000, 0, 1000, false},
        {0, 300, std::nullopt, true},
        {1000, 604800, 1000 + 604799, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fetched_at) + "/" + std::to_string(c.max_age));
        EXPECT_EQ(is_fresh(CachedPage{c.fetched_at, ""}, c.max_age, c.now), c.fresh);
    }
}

TEST_F(PageCache, FreshPagesSendNothingStaleOnesAreFetchedAgain) {
    const auto now = *unix_seconds_now();
    store("cached", now - 10);
    EXPECT_EQ(fetch(), "cached");
    // A stamp ahead of the clock is served from the cache, not treated as damaged.
    store("future", now + 100000);
    EXPECT_EQ(fetch(), "future");
    EXPECT_EQ(hits_, 0);

    store("old", now - 400);
    EXPECT_EQ(fetch(), "<p>fresh</p>");
    EXPECT_EQ(hits_, 1);
    EXPECT_EQ(read_cached_page(page_key_get(url_))->body, "<p>fresh</p>");
    // The refetch stored a new time along with the body, so this call is answered from the file
    // and the count stays at 1.
    EXPECT_EQ(fetch(), "<p>fresh</p>");
    EXPECT_EQ(hits_, 1);
}

TEST_F(PageCache, StaleCopyStandsInForAFailedFetch) {
    for (const int status : {404, 500}) {
        SCOPED_TRACE(status);
        status_ = status;
        store("stale", 1000);
        EXPECT_EQ(fetch(), "stale");
        // Falling back to the old copy must not renew its time, otherwise the next fetch would
        // take it for fresh and not ask the site.
        EXPECT_EQ(read_cached_page(page_key_get(url_))->fetched_at, 1000u);
    }
    // The status goes back to 200 so that the size, one byte over kAnswerCap, is the only reason
    // left to fail.
    status_ = 200;
    body_.assign(kAnswerCap + 1, 'x');
    EXPECT_EQ(fetch(), "stale");

    server_.stop();
    EXPECT_EQ(fetch(), "stale");
}

TEST_F(PageCache, FailuresWithoutACopy) {
    status_ = 404;
    EXPECT_EQ(fetch(), "remote request failed: " + url_ + " -> 404 Not Found");
    status_ = 503;
    EXPECT_EQ(fetch(), "remote request failed: " + url_ + " -> 503 Service Unavailable");
    status_ = 200;
    body_.assign(kAnswerCap + 1, 'x');
    EXPECT_EQ(fetch(), "remote request failed: " + url_ + ": answer larger than 16 MiB");
    // Failed fetches leave nothing behind, not even the empty folder.
    EXPECT_FALSE(fs::exists(folder()));

    server_.stop();
    const std::string refused = fetch();
    // Only the start of the message is compared; the connection error that follows is not pinned.
    EXPECT_TRUE(refused.starts_with("remote request failed: GET " + url_)) << refused;
}

TEST_F(PageCache, NoLocalDataFolderMeansNoCache) {
    // Both variables have to go, since HOME is the fallback for XDG_CACHE_HOME.
    home_.unset("XDG_CACHE_HOME");
    home_.unset("HOME");
    EXPECT_EQ(cached_page_path("abc"), std::nullopt);
    EXPECT_EQ(fetch(), "<p>fresh</p>");
    EXPECT_EQ(fetch(), "<p>fresh</p>");
    // Fetching still works without a folder, but nothing is kept, so each call reaches the server.
    EXPECT_EQ(hits_, 2);
    EXPECT_FALSE(read_cached_page(page_key_get(url_)));
    EXPECT_FALSE(fs::exists(home_.root() / "cache"));
}

TEST_F(PageCache, PagesAreDecodedByTheirCharset) {
    // As ISO-8859-1, byte 0xE9 is U+00E9 and byte 0x80 is the control character U+0080, not the
    // euro sign of windows-1252. The cache file holds the decoded text, so reading it needs no
    // charset.
    body_ = "caf\xe9 \x80";
    content_type_ = "text/html; charset=ISO-8859-1";
    EXPECT_EQ(fetch(), "caf\u00e9 \u0080");
    EXPECT_EQ(read_cached_page(page_key_get(url_))->body, "caf\u00e9 \u0080");
}

// The direct-fallback client follows at most 8 redirects and names itself.
TEST_F(PageCache, DirectClientRedirectsAndHeaders) {
    auto eight = fetch_provider_page(server_.url("/hop/8"), 300);
    ASSERT_TRUE(eight) << eight.error().message();
    EXPECT_EQ(*eight, "landed");
    // The ninth redirect is one too many, and the result is an error rather than the last redirect
    // answer.
    EXPECT_FALSE(fetch_provider_page(server_.url("/hop/9"), 300));
    std::lock_guard lock(mutex_);
    EXPECT_EQ(agent_, "VexoraLauncher/0.9.2 (direct schematic fallback)");
    EXPECT_EQ(accept_, "text/html,application/xhtml+xml");
}

TEST(TextCharset, Decoding) {
    struct Case {
        std::string bytes;
        std::optional<std::string> content_type;
        std::string expected;
    };
    // A missing or unknown charset means UTF-8, and bytes that do not decode become U+FFFD. The
    // parameter name matches in any case, its value may be quoted, and further parameters are
    // ignored. Literals such as "a\xff" "b" are split because a hex escape would otherwise take
    // the b as another digit.
    const std::vector<Case> cases = {
        {"caf\xc3\xa9", std::nullopt, "caf\u00e9"},
        {"a\xff"
         "b",
         "text/html",
         "a\ufffd"
         "b"},
        {"a\xff"
         "b",
         "text/html; charset=utf-8",
         "a\ufffd"
         "b"},
        {"\x80", "text/html; Charset=\"windows-1252\"", "\u20ac"},
        {"caf\xe9", "text/html;charset=latin1; x=y", "caf\u00e9"},
        {"caf\xe9", "text/html; charset=no-such-set", "caf\ufffd"},
        // Shift_JIS: a lead byte without its trail byte, then a byte it does not use.
        {"\x82\xa0"
         "a\x82",
         "text/plain; charset=Shift_JIS",
         "\u3042"
         "a\ufffd"},
        {"\xa0"
         "a",
         "text/plain; charset=ASCII",
         "\ufffd"
         "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content_type.value_or("<none>"));
        EXPECT_EQ(decode_text_body(c.bytes, c.content_type), c.expected);
    }
}

}  // namespace
}  // namespace vexora
