// The rate-limit rule of the cache service's provider addresses and the body cap, against a
// fake service on 127.0.0.1 under a path prefix.
#include "vexora-core/schematic_web/cache_client.hpp"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "json/codec.hpp"
#include "test_kit/local_server.hpp"
#include "test_kit/scoped_env.hpp"
#include "vexora-core/schematic/schematic_records.hpp"

namespace vexora {
namespace {

// Runs a local server that answers every provider address with the status and body the test has
// set, and records what was asked. Tests change status_ and body_ only between requests, since the
// handler reads them on the server's side.
class CacheService : public ::testing::Test {
protected:
    // Stopped before the members its handlers use go away.
    ~CacheService() { server_.stop(); }
    void SetUp() override {
        // The tests start without these two variables, whatever the shell that runs them has set,
        // and then name the service through endpoints_ alone.
        env_.unset("SCHEMATICS_CACHE_BASE");
        env_.unset("CREATEMOD_CACHE_BASE");
        server_.http.Get(R"(/svc/providers/([^/]+)/(.*))",
                         [this](const httplib::Request& req, httplib::Response& res) {
                             {
                                 // The handler runs on a server thread while the test thread may
                                 // read the list, so the writes are locked.
                                 std::lock_guard lock(mutex_);
                                 targets_.push_back(req.target);
                                 user_agent_ = req.get_header_value("User-Agent");
                             }
                             res.status = status_;
                             res.set_content(body_, "text/plain");
                         });
        ASSERT_TRUE(server_.start());
        // The "/svc" prefix shows that a path in the configured base is kept in front of
        // "/providers/".
        endpoints_.schematic_cache = server_.url("/svc");
    }

    // Flattens the three outcomes into one string, so a table can compare an error, a rate limit
    // and a reply in the same way.
    std::string text_of(const CoreResult<std::optional<ServiceReply>>& result) {
        if (!result) return result.error().message();
        if (!*result) return "<rate limited>";
        return (*result)->address + " | " + (*result)->body;
    }

    test_kit::ScopedEnv env_;
    // Declared before the members its handler uses, so it is destroyed after them; that is why the
    // fixture's destructor has to stop it first.
    test_kit::LocalServer server_;
    platform::Endpoints endpoints_;
    int status_ = 200;
    std::string body_;
    std::mutex mutex_;
    std::vector<std::string> targets_;
    std::string user_agent_;
};

// A 429 counts as a rate limit even with an empty body. Other error statuses count only when the
// body speaks of a rate limit, in upper or lower case: 503 and 403 do here, while 500 with "boom"
// is an ordinary error.
TEST_F(CacheService, RateLimitRule) {
    const std::string address = server_.url("/svc/providers/abfielder/home");
    struct Case {
        int status;
        std::string body;
        std::string expected;
    };
    // The 599 row covers a status without a known name, and the 404 row shows that the colon stays
    // when the body is empty.
    const std::vector<Case> cases = {
        {429, "", "<rate limited>"},
        {503, "Sorry: Rate Limit Exceeded", "<rate limited>"},
        {403, "rate limit", "<rate limited>"},
        {500, "boom", "remote request failed: " + address + " -> 500 Internal Server Error: boom"},
        {599, "Odd", "remote request failed: " + address + " -> 599 <unknown status code>: Odd"},
        {404, "", "remote request failed: " + address + " -> 404 Not Found: "},
        {200, "{\"x\":1}", address + " | {\"x\":1}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        status_ = c.status;
        body_ = c.body;
        EXPECT_EQ(text_of(ask_provider_service(endpoints_, "abfielder", "home")), c.expected);
    }
    // Holds the header of the last request of the loop.
    EXPECT_EQ(user_agent_, "VexoraLauncher/0.9.2");
}

// The query must reach the service, but an error names the address without it, so what the user
// searched for does not show up in messages.
TEST_F(CacheService, QueryIsSentButLeftOutOfTheTexts) {
    status_ = 500;
    body_ = "no";
    const auto result = ask_provider_service(endpoints_, "minecraft-schematics", "schematics",
                                             {{"query", "a b"}, {"page", "0"}, {"size", ""}});
    ASSERT_FALSE(result);
    EXPECT_EQ(
        result.error().message(),
        "remote request failed: " + server_.url("/svc/providers/minecraft-schematics/schematics") +
            " -> 500 Internal Server Error: no");
    std::lock_guard lock(mutex_);
    // The space in "a b" is sent as a plus sign, the pairs keep their order, and the empty size is
    // sent as "size=" and not dropped.
    EXPECT_EQ(targets_,
              (std::vector<std::string>{
                  "/svc/providers/minecraft-schematics/schematics?query=a+b&page=0&size="}));
}

// Reading an answer and decoding it are separate steps: the broken body still gives a reply, and
// only decode_reply fails, with the address taken from that reply.
TEST_F(CacheService, DecodeFailureNamesTheAddress) {
    body_ = "[1,";
    auto reply = ask_provider_service(endpoints_, "abfielder", "home");
    ASSERT_TRUE(reply && *reply);
    auto home = decode_reply(**reply, read_schematic_home);
    ASSERT_FALSE(home);
    EXPECT_TRUE(home.error().message().starts_with(
        "remote request failed: decode " + server_.url("/svc/providers/abfielder/home") + ": "))
        << home.error().message();

    // An object without any of the lists is a valid, empty home.
    body_ = "{}";
    reply = ask_provider_service(endpoints_, "abfielder", "home");
    ASSERT_TRUE(reply && *reply);
    EXPECT_TRUE(decode_reply(**reply, read_schematic_home));
}

// An unreachable service must be an error, not the empty optional, because callers take the empty
// optional as a rate limit and go on to scrape the site.
TEST_F(CacheService, NoAnswerAndNoAddressAreErrorsWithoutFallback) {
    server_.stop();
    const auto refused = ask_provider_service(endpoints_, "abfielder", "home");
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().is(CoreError::Kind::Remote));
    EXPECT_NE(refused.error().message().find(server_.url("/svc/providers/abfielder/home")),
              std::string::npos)
        << refused.error().message();

    // With no base address the error names the setting, as there is no address to report.
    endpoints_.schematic_cache.clear();
    EXPECT_EQ(ask_provider_service(endpoints_, "abfielder", "home").error().message(),
              "remote request failed: no address is configured for schematic_cache");
}

// Tests both sides of the cap: kAnswerCap + 1 bytes are refused and exactly kAnswerCap bytes are
// accepted.
TEST_F(CacheService, BodiesAreCappedAt16MiB) {
    const std::string address = server_.url("/svc/providers/abfielder/home");
    body_.assign(kAnswerCap + 1, 'a');
    // A body that could not be read, as one that does not decode.
    EXPECT_EQ(text_of(ask_provider_service(endpoints_, "abfielder", "home")),
              "remote request failed: decode " + address + ": " + address +
                  ": answer larger than 16 MiB");
    // An error answer too long to read counts as an empty body.
    status_ = 500;
    // The status decides here: the text ends after the colon and says nothing about the size.
    EXPECT_EQ(text_of(ask_provider_service(endpoints_, "abfielder", "home")),
              "remote request failed: " + address + " -> 500 Internal Server Error: ");
    status_ = 200;
    // One byte shorter than before, so only the limit itself can make the difference.
    body_.resize(kAnswerCap);
    const auto whole = ask_provider_service(endpoints_, "abfielder", "home");
    ASSERT_TRUE(whole && *whole);
    EXPECT_EQ((*whole)->body.size(), kAnswerCap);
}

}  // namespace
}  // namespace vexora
