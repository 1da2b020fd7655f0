/*
 * Drives the request layer below the other calls: choice of base address and key header, spacing
 * between requests, retries after 429, and the turning of replies or failures into results. The
 * fake has its own clock and records each wait in fake.waits(), so timing is asserted exactly and
 * no test sleeps for real. Most tests script answers for one path, send through
 * curseforge_get_text or curseforge_get_files, then compare the result with the requests the
 * server logged. Error texts are part of the contract and are compared word for word.
 */
#include <gtest/gtest.h>

#include <thread>

#include "fake_curseforge.hpp"

namespace modplatform {
namespace {

using std::chrono::milliseconds;
using test_kit::Answer;
using testing::FakeCurseforge;

// The header is added only when a value is given, so a missing Retry-After and an unusable one
// remain separate cases.
Answer too_many(std::optional<std::string> retry_after = std::nullopt) {
    Answer a = Answer::status_only(429);
    if (retry_after) a.headers.emplace_back("Retry-After", *retry_after);
    return a;
}

TEST(CurseforgeRequest, BaseAndKeyHeaderFollowTheKey) {
    struct Case {
        std::string key;
        bool api;                           // the API base, else the proxy
        std::optional<std::string> header;  // the x-api-key the server saw
    };
    // A key made only of white space counts as no key and leads to the proxy without a key header.
    // A space inside the key changes nothing.
    const std::vector<Case> cases = {
        {"", false, std::nullopt},
        {"   ", false, std::nullopt},
        {"\t\xE3\x80\x80 ", false, std::nullopt},  // ideographic space is white space too
        {"key-1", true, "key-1"},
        {"my key", true, "my key"},
    };
    for (const auto& c : cases) {
        FakeCurseforge fake;
        // Both bases answer, each with its own text, so the body proves which one was used.
        fake.server.answer("/v1/mods/7/description", Answer::json(R"({"data":"api"})"));
        fake.server.answer("/proxy/mods/7/description", Answer::json(R"({"data":"proxy"})"));
        const auto client = fake.client(c.key);
        const std::string base = curseforge_api_base(client);
        EXPECT_EQ(base, c.api ? fake.api() : fake.proxy()) << "key '" << c.key << "'";

        auto text = curseforge_get_text(client, base + "/mods/7/description");
        ASSERT_TRUE(text) << text.error().message();
        EXPECT_EQ(*text, c.api ? "api" : "proxy");
        const auto seen = fake.server.requests();
        ASSERT_EQ(seen.size(), 1u);
        // Without a usable key the header is absent, not sent with an empty value.
        EXPECT_EQ(seen[0].header("x-api-key"), c.header) << "key '" << c.key << "'";
        EXPECT_EQ(seen[0].header("Accept"), "application/json");
        EXPECT_TRUE(fake.waits().empty()) << "the first request waits for nothing";
    }
}

TEST(CurseforgeRequest, KeyIsSentAsHeldWithItsSpaces) {
    struct Case {
        std::string key;
        std::string seen;
    };
    const std::vector<Case> cases = {
        // The server's parser drops ASCII spaces around a header value itself.
        {" key-1 ", "key-1"},
        // Unicode spaces stay on the wire, showing the key is not trimmed before sending.
        {"\xE3\x80\x80key-1\xE3\x80\x80", "\xE3\x80\x80key-1\xE3\x80\x80"},
    };
    for (const auto& c : cases) {
        FakeCurseforge fake;
        fake.server.answer("/v1/mods/7/description", Answer::json(R"({"data":""})"));
        const auto client = fake.client(c.key);
        // White space around a key does not make it blank, so the API base is chosen and not the
        // proxy.
        ASSERT_EQ(curseforge_api_base(client), fake.api());
        ASSERT_TRUE(curseforge_get_text(client, fake.api() + "/mods/7/description"));
        const auto seen = fake.server.requests();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].header("x-api-key"), c.seen);
    }
}

TEST(CurseforgeRequest, NoKeyAndNoProxyFailsWithoutSending) {
    FakeCurseforge fake;
    auto client = fake.client("  ");
    // A blank key leads to the proxy, and with that cleared no base is left.
    client.endpoints.curseforge_proxy.clear();
    EXPECT_EQ(curseforge_api_base(client), "");

    // With an empty base the address is only a path. The refusal comes before pacing and sending,
    // hence no request and no wait below.
    auto text = curseforge_get_text(client, curseforge_api_base(client) + "/mods/7/description");
    ASSERT_FALSE(text);
    EXPECT_EQ(text.error().kind(), PackwizError::Kind::Network);
    EXPECT_EQ(text.error().text(),
              "no CurseForge API key is set and this build names no keyless proxy");
    EXPECT_TRUE(fake.server.requests().empty());
    EXPECT_TRUE(fake.waits().empty());

    // With a key the empty proxy does not matter.
    fake.server.answer("/v1/mods/7/description", Answer::json(R"({"data":"x"})"));
    // The key is set on the same client object. The base is computed anew by each call, so the
    // change takes effect at once.
    client.api_key = "key-1";
    EXPECT_TRUE(curseforge_get_text(client, curseforge_api_base(client) + "/mods/7/description"));
}

TEST(CurseforgeRequest, KeyNeverShowsInAnError) {
    FakeCurseforge fake;
    // A control byte makes the header unsendable; the refusal names the header only.
    auto text =
        curseforge_get_text(fake.client("secret-key\n"), fake.api() + "/mods/7/description");
    ASSERT_FALSE(text);
    EXPECT_EQ(text.error().message().find("secret-key"), std::string::npos)
        << text.error().message();
    EXPECT_TRUE(fake.server.requests().empty());
}

TEST(CurseforgeRequest, PacingSpacesRequestsFromTwoThreads) {
    FakeCurseforge fake;
    fake.server.answer("/v1/mods/7/description", Answer::json(R"({"data":"x"})"));
    // Both threads and the later third request share this one client, so the spacing must hold
    // across all three.
    const auto client = fake.client();
    const std::string url = fake.api() + "/mods/7/description";
    // Each thread writes only its own result, and both are read after the joins, so the test needs
    // no lock.
    PackResult<std::string> first = std::string(), second = std::string();
    // Which thread sends first is left open. The checks below hold for either order, since only
    // the recorded waits are compared and not who waited.
    std::thread a([&] { first = curseforge_get_text(client, url); });
    std::thread b([&] { second = curseforge_get_text(client, url); });
    a.join();
    b.join();
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(fake.server.count("/v1/mods/7/description"), 2);
    // The first request goes at once; the second, on an unmoved clock, waits the whole spacing.
    EXPECT_EQ(fake.waits(), std::vector<milliseconds>{milliseconds(220)});

    // 100 ms later only the rest of the spacing is waited.
    fake.advance(milliseconds(100));
    // The clock stands 100 ms after the second request, so 220 - 100 = 120 ms remain to be waited.
    EXPECT_TRUE(curseforge_get_text(client, url));
    EXPECT_EQ(fake.waits(), (std::vector<milliseconds>{milliseconds(220), milliseconds(120)}));
}

TEST(CurseforgeRequest, TooManyRequestsWaitsAsRetryAfterSays) {
    struct Case {
        std::string name;
        std::vector<Answer> answers;  // then a 200
        std::vector<milliseconds> waits;
    };
    const std::string date = "Wed, 21 Oct 2026 07:28:00 GMT";
    // A number of seconds is obeyed up to a cap of 10 seconds. A date or a missing header falls
    // back to 600 ms times the number of the try, so two 429 answers give 600 and 1200. The row
    // with 2 seconds records no extra 220 ms, because that wait already carries the clock past the
    // spacing.
    const std::vector<Case> cases = {
        {"2 s", {too_many("2")}, {milliseconds(2000)}},
        {"60 s, capped", {too_many("60")}, {milliseconds(10000)}},
        // No retry wait: only the pacing's, since the fake clock did not move.
        {"0 s", {too_many("0")}, {milliseconds(220)}},
        {"a date", {too_many(date), too_many(date)}, {milliseconds(600), milliseconds(1200)}},
        {"none", {too_many(), too_many()}, {milliseconds(600), milliseconds(1200)}},
    };
    for (const auto& c : cases) {
        FakeCurseforge fake;
        // The table is const, so the final success is appended to a copy. The expected number of
        // requests is thus the listed answers plus one.
        auto answers = c.answers;
        answers.push_back(Answer::json(R"({"data":"finally"})"));
        fake.server.script("/v1/mods/7/description", answers);
        auto text = curseforge_get_text(fake.client(), fake.api() + "/mods/7/description");
        ASSERT_TRUE(text) << c.name << ": " << text.error().message();
        EXPECT_EQ(*text, "finally") << c.name;
        EXPECT_EQ(fake.waits(), c.waits) << c.name;
        EXPECT_EQ(fake.server.count("/v1/mods/7/description"),
                  static_cast<int>(c.answers.size()) + 1)
            << c.name;
    }
}

TEST(CurseforgeRequest, GivesUpAfterFiveTooManyRequests) {
    FakeCurseforge fake;
    // An answer set this way is repeated for each request, unlike script(), which hands out its
    // answers in turn. The path therefore stays at 429 for as long as it is asked.
    fake.server.answer("/v1/mods/7/files", too_many());
    auto files =
        curseforge_get_files(fake.client(), fake.api() + "/mods/7/files", {{"pageSize", "50"}});
    ASSERT_FALSE(files);
    // message() puts the kind of error, "network error: ", before the text that text() returns
    // alone.
    EXPECT_EQ(files.error().message(),
              "network error: curseforge " + fake.api() +
                  "/mods/7/files -> 429 Too Many Requests (gave up after 5 tries)");
    EXPECT_EQ(fake.server.count("/v1/mods/7/files"), 5);
    // The wait grows by 600 ms with each try: 1 x 600 up to 5 x 600 = 3000. There are as many
    // waits as tries, so the fifth 429 is also waited for before the error is returned. Each wait
    // exceeds the 220 ms spacing, so pacing adds none of its own.
    EXPECT_EQ(fake.waits(),
              (std::vector<milliseconds>{milliseconds(600), milliseconds(1200), milliseconds(1800),
                                         milliseconds(2400), milliseconds(3000)}));
}

TEST(CurseforgeRequest, OtherStatusesFailAtOnceNamingTheUrlWithoutQuery) {
    struct Case {
        int status;
        std::string text;
    };
    // 503 is included to show that only 429 is retried, not server errors in general. 599 has no
    // standard reason phrase and gets a placeholder text.
    for (const auto& c : std::vector<Case>{{503, "503 Service Unavailable"},
                                           {404, "404 Not Found"},
                                           {599, "599 <unknown status code>"}}) {
        FakeCurseforge fake;
        // The second answer would succeed, so a retry would turn the expected failure into a
        // success and be noticed.
        fake.server.script("/v1/mods/7/files",
                           {Answer::status_only(c.status), Answer::json(R"({"data":[]})")});
        auto files = curseforge_get_files(fake.client(), fake.api() + "/mods/7/files",
                                          {{"pageSize", "50"}, {"gameVersion", "1.20.1"}});
        ASSERT_FALSE(files);
        // The request carried two query pairs, and neither may appear in the error.
        EXPECT_EQ(files.error().text(), "curseforge " + fake.api() + "/mods/7/files -> " + c.text);
        EXPECT_EQ(fake.server.count("/v1/mods/7/files"), 1);
    }
}

TEST(CurseforgeRequest, TextRequestGivesDataUnchangedOrTheDecodingError) {
    struct Case {
        std::string body;
        std::optional<std::string> text;  // none: the decoding error
    };
    // The text is passed on with its own spaces and newline. Unknown fields and white space around
    // the object are accepted; a value that is not a string, a missing "data" and anything after
    // the object each give the decoding error.
    const std::vector<Case> cases = {
        {R"({"data":""})", ""},
        {R"( {"other":1,"data":"  <p>a</p>\n"} )", "  <p>a</p>\n"},
        {R"({"data":5})", std::nullopt},
        {R"({"info":"x"})", std::nullopt},
        {R"({"data":"a"} x)", std::nullopt},
        {"not json", std::nullopt},
    };
    for (const auto& c : cases) {
        FakeCurseforge fake;
        fake.server.answer("/v1/mods/7/description", Answer::json(c.body));
        auto text = curseforge_get_text(fake.client(), fake.api() + "/mods/7/description");
        if (c.text) {
            ASSERT_TRUE(text) << c.body << ": " << text.error().message();
            EXPECT_EQ(*text, *c.text);
        } else {
            ASSERT_FALSE(text) << c.body;
            EXPECT_EQ(text.error().text(), "error decoding response body");
            EXPECT_EQ(text.error().kind(), PackwizError::Kind::Network);
        }
        // A reply that cannot be decoded is not asked for again.
        EXPECT_EQ(fake.server.count("/v1/mods/7/description"), 1) << c.body;
    }
}

TEST(CurseforgeRequest, FilesAnswerIsDecoded) {
    FakeCurseforge fake;
    // The newline after the closing brace must be accepted as white space.
    fake.server.answer("/v1/mods/7/files",
                       Answer::json(R"({"data":[)" + testing::file_json(12) + "]}\n"));
    auto files = curseforge_get_files(fake.client(), fake.api() + "/mods/7/files", {});
    ASSERT_TRUE(files) << files.error().message();
    ASSERT_EQ(files->data.size(), 1u);
    EXPECT_EQ(files->data[0].id, 12);
    // An empty list of pairs leaves the request without a query.
    EXPECT_TRUE(fake.server.requests()[0].query.empty());
}

TEST(CurseforgeRequest, RetryAfterSecondsTable) {
    struct Case {
        std::optional<std::string> value;
        std::optional<long> seconds;
    };
    // Spaces and tabs around the value are dropped, one leading plus is accepted, and the rest
    // must be digits. Values above 10 are capped to 10. The largest unsigned 64-bit number,
    // 18446744073709551615, still parses and is capped, while one more overflows and gives none.
    // None means that the caller falls back to its own growing waits, which differs from 0,
    // meaning no retry wait.
    const std::vector<Case> cases = {
        {"3", 3},
        {" 3\t", 3},
        {"+3", 3},
        {"120", 10},
        {"0", 0},
        {"18446744073709551615", 10},
        {std::nullopt, std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"-1", std::nullopt},
        {"1.5", std::nullopt},
        {"++3", std::nullopt},
        {"18446744073709551616", std::nullopt},
        {"Wed, 21 Oct 2026 07:28:00 GMT", std::nullopt},
        {"3\xC2\xA0", std::nullopt},  // a byte beyond visible ASCII
    };
    for (const auto& c : cases) {
        platform::HttpResponse response;
        response.status = 429;
        // Another header stands first and the wanted one is in capitals, so the lookup must go
        // past the first header and ignore letter case.
        response.headers.push_back({"Date", "x"});
        if (c.value) response.headers.push_back({"RETRY-AFTER", *c.value});
        // The result stays optional through the conversion below, so "no value" cannot be confused
        // with zero seconds.
        const auto got = retry_after_secs(response);
        EXPECT_EQ(
            got.transform([](std::chrono::seconds s) { return static_cast<long>(s.count()); }),
            c.seconds)
            << "'" << c.value.value_or("<none>") << "'";
    }
}

}  // namespace
}  // namespace modplatform

namespace modplatform {
namespace {

TEST(CurseforgeRequest, SendFailureIsNotRetried) {
    testing::FakeCurseforge fake;
    auto client = fake.client();
    client.endpoints.curseforge_api = "http://127.0.0.1:1";  // nothing listens there
    auto text = curseforge_get_text(client, curseforge_api_base(client) + "/mods/7/description");
    ASSERT_FALSE(text);
    EXPECT_EQ(text.error().kind(), PackwizError::Kind::Network);
    EXPECT_FALSE(text.error().text().empty());
    // The failure here arises while sending and not from a reply, so the absence of the key from
    // the error is checked for this path too.
    EXPECT_EQ(text.error().text().find("key-1"), std::string::npos);
    // An empty list shows that neither the retry wait nor the spacing applied: a failed send is
    // reported at once.
    EXPECT_TRUE(fake.waits().empty());
}

}  // namespace
}  // namespace modplatform
