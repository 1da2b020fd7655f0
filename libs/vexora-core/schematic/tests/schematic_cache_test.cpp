// The cache service's base address, and the statistics request against a fake service on
// 127.0.0.1 named by endpoints.json.
#include "vexora-core/schematic/schematic_cache.hpp"

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "test_kit/files.hpp"
#include "test_kit/local_server.hpp"
#include "test_kit/scoped_env.hpp"

namespace vexora {
namespace {

// This variable wins over the one below, and both win over the address in the endpoints. A refusal
// also quotes the variable's name, as the cache.example.org row of the table shows, so renaming it
// changes that text too.
constexpr const char* kFirst = "SCHEMATICS_CACHE_BASE";
constexpr const char* kSecond = "CREATEMOD_CACHE_BASE";

// The base, or the failure's display text.
std::string base_or_error(const platform::Endpoints& endpoints) {
    auto base = schematic_cache_base(endpoints);
    if (base) return *base;
    EXPECT_TRUE(base.error().is(CoreError::Kind::Remote));
    return base.error().message();
}

TEST(SchematicCacheBase, EnvironmentThenEndpoints) {
    struct Case {
        std::optional<std::string> first;
        std::optional<std::string> second;
        std::string configured;  // the endpoint schematic_cache
        std::string expected;
    };
    // The full display text, prefix included. Two rows share it: one where nothing is given at
    // all, and one where both variables are present but blank.
    const std::string unconfigured =
        "remote request failed: no address is configured for schematic_cache";
    const std::vector<Case> cases = {
        {"https://first.example.org", "https://second.example.org", "https://cfg.example.org",
         "https://first.example.org"},
        {std::nullopt, "https://second.example.org", "https://cfg.example.org",
         "https://second.example.org"},
        {std::nullopt, std::nullopt, "https://cfg.example.org", "https://cfg.example.org"},
        {std::nullopt, std::nullopt, "", unconfigured},
        // Blank or not UTF-8 counts as not set.
        {"   ", "https://second.example.org/", "", "https://second.example.org"},
        {"\t\n", "", "", unconfigured},
        {"\xff\xfe", std::nullopt, "https://cfg.example.org", "https://cfg.example.org"},
        // Trimmed of Unicode white space, then of every final "/".
        {"https://first.example.org// ", std::nullopt, "", "https://first.example.org"},
        {"\u00a0https://first.example.org/api///\u3000", std::nullopt, "",
         "https://first.example.org/api"},
        // Plain http only for a loopback host, whoever names it.
        {"http://127.0.0.1:8080/", std::nullopt, "", "http://127.0.0.1:8080"},
        {"http://localhost:8080", std::nullopt, "", "http://localhost:8080"},
        {"http://cache.example.org", std::nullopt, "https://cfg.example.org",
         "remote request failed: the schematic cache address of SCHEMATICS_CACHE_BASE is refused: "
         "'http://cache.example.org' (an http or https address; plain http only for a loopback "
         "host)"},
        {std::nullopt, "ftp://127.0.0.1", "", "ftp"},
        {std::nullopt, std::nullopt, "http://cache.example.org", "schematic_cache is refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first.value_or("<unset>") + " | " + c.second.value_or("<unset>") + " | " +
                     c.configured);
        // Each row sets or unsets both variables, so neither the developer's own environment nor
        // the row before it can decide the result.
        test_kit::ScopedEnv env;
        c.first ? env.set(kFirst, *c.first) : env.unset(kFirst);
        c.second ? env.set(kSecond, *c.second) : env.unset(kSecond);
        platform::Endpoints endpoints;
        endpoints.schematic_cache = c.configured;
        const std::string got = base_or_error(endpoints);
        // Expected texts starting with "http" or "remote" are compared whole. The others, "ftp"
        // and "schematic_cache is refused", are fragments searched for in the refusal. A new
        // fragment must not start with either prefix, or it will be compared as a complete answer.
        if (c.expected.starts_with("http") || c.expected.starts_with("remote")) {
            EXPECT_EQ(got, c.expected);
        } else {
            EXPECT_NE(got.find(c.expected), std::string::npos) << got;
        }
    }
}

TEST(SchematicCacheBase, EndpointsFileNamesTheService) {
    test_kit::ScopedEnv env;
    // Both variables must be absent here, because either one would be used before the address in
    // the file.
    env.unset(kFirst);
    env.unset(kSecond);
    test_kit::TempDir data;
    test_kit::write_file(data.path() / "endpoints.json",
                         R"({"schematic_cache":"http://127.0.0.1:4321/cache/"})");
    EXPECT_EQ(base_or_error(platform::load_endpoints(data.path())), "http://127.0.0.1:4321/cache");
    // A plain http address elsewhere is not taken from the file, which leaves the build's
    // setting.
    test_kit::write_file(data.path() / "endpoints.json",
                         R"({"schematic_cache":"http://cache.example.org"})");
    // Compared with default_endpoints() and not with a literal, so the check holds whatever
    // address the build is configured with.
    EXPECT_EQ(platform::load_endpoints(data.path()).schematic_cache,
              platform::default_endpoints().schematic_cache);
}

// The parts of a request that the tests check. For User-Agent only its presence is kept, since the
// expectation is that the header is not sent.
struct Received {
    // The raw request target with its query still percent-encoded, so the exact escaping can be
    // compared.
    std::string target;
    std::string accept;
    bool user_agent = false;
};

// The client under test talks to a real HTTP server on this machine and finds it through an
// endpoints.json in a temporary folder. Handlers run on the server's threads, so the prepared
// reply and the log of requests are only touched under mutex_ once the server is running.
class SchematicStats : public ::testing::Test {
protected:
    // Stopped before the members its handlers use go away.
    ~SchematicStats() { server_.stop(); }
    void SetUp() override {
        env_.unset(kFirst);
        env_.unset(kSecond);
        // The pattern takes a GET for any path, so a request to a wrong path is also logged and
        // shows up in the counts and targets.
        server_.http.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            received_.push_back(
                {req.target, req.get_header_value("Accept"), req.has_header("User-Agent")});
            res.status = status_;
            res.set_content(body_, "application/json");
        });
        ASSERT_TRUE(server_.start());
        // Written after the server has started, because the file needs its address. The extra "/"
        // makes every request here depend on trimming: without it the target would begin with
        // "//api".
        test_kit::write_file(data_.path() / "endpoints.json",
                             R"({"schematic_cache":")" + server_.base() + R"(/"})");
    }

    // The reply stays in force for all later requests until it is replaced. Body and status change
    // under one lock, so a handler cannot pair a new body with an old status.
    void reply(std::string body, int status = 200) {
        std::lock_guard lock(mutex_);
        body_ = std::move(body);
        status_ = status;
    }
    // Returns a copy, so a test can inspect the log without holding the lock.
    std::vector<Received> received() {
        std::lock_guard lock(mutex_);
        return received_;
    }
    CoreResult<std::vector<SchematicStat>> stats(const std::vector<std::string>& names) {
        return fetch_schematic_stats(platform::load_endpoints(data_.path()), names);
    }
    // "answered" matches none of the expected messages, so an unexpected success fails the
    // caller's comparison. Each call sends a fresh request, which matters wherever requests are
    // counted.
    std::string failure(const std::vector<std::string>& names) {
        auto r = stats(names);
        if (r) return "answered";
        EXPECT_TRUE(r.error().is(CoreError::Kind::Remote));
        return r.error().message();
    }

    test_kit::ScopedEnv env_;
    test_kit::TempDir data_;
    // Members are destroyed in reverse order, so mutex_, received_ and body_ go before this one.
    // That is why the destructor has to stop the server itself.
    test_kit::LocalServer server_;
    std::mutex mutex_;
    std::vector<Received> received_;
    std::string body_ = "[]";
    int status_ = 200;
};

TEST_F(SchematicStats, NoNamesSendsNothing) {
    auto none = stats({});
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    // Not even the address is needed.
    EXPECT_TRUE(fetch_schematic_stats(platform::Endpoints{}, {}));
    EXPECT_TRUE(received().empty());
}

TEST_F(SchematicStats, OneRequestForAllNamesAnsweredAsTheServiceReports) {
    // A row may be an object read by key or an array read by position. Keys the object leaves out
    // become 0, so the "zeta" row turns into 3, 0, 4.0, 0, 0.
    reply(R"([{"name":"zeta","views":3,"rating":4},["a,b",1,2,3.5,4,5]])");
    auto r = stats({"a,b", "c", "", " d é", "c"});
    ASSERT_TRUE(r) << r.error().message();
    // The rows keep the order of the reply, and "zeta" is kept although it was not asked for: the
    // answer is not matched against the names.
    EXPECT_EQ(*r,
              (std::vector<SchematicStat>{{"zeta", 3, 0, 4.0, 0, 0}, {"a,b", 1, 2, 3.5, 4, 5}}));
    const auto sent = received();
    ASSERT_EQ(sent.size(), 1u);
    // The names are joined with commas first and escaped afterwards, so the comma inside "a,b"
    // looks just like a separator: both are %2C. The empty name leaves two in a row, a space
    // becomes "+", and the repeated "c" is sent twice.
    EXPECT_EQ(sent[0].target, "/api/schematics/stats?names=a%2Cb%2Cc%2C%2C+d+%C3%A9%2Cc");
    EXPECT_EQ(sent[0].accept, "application/json");
    EXPECT_FALSE(sent[0].user_agent);
}

TEST_F(SchematicStats, FailuresNameThePath) {
    const std::string decode = "remote request failed: decode /api/schematics/stats: ";
    // One bad row spoils the whole answer: in the fifth body the first row is good and the second
    // has no name. Text after a complete list is an error as well.
    for (const std::string body :
         {R"({"name":"a"})", R"([{"name":"a","views":-1}])", R"([{"name":"a","views":null}])",
          R"([{"name":"a","views":2.5}])", R"([{"name":"a"},{"views":1}])", "[] x", "", "<html>"}) {
        SCOPED_TRACE(body);
        reply(body);
        EXPECT_TRUE(failure({"a"}).starts_with(decode)) << failure({"a"});
    }

    // Taken here because the loop above has already sent requests; only the difference counts.
    const std::size_t before = received().size();
    reply("slow down", 429);
    EXPECT_EQ(failure({"a"}),
              "remote request failed: /api/schematics/stats -> 429 Too Many Requests: slow down");
    EXPECT_EQ(received().size(), before + 1);  // no retry, no fallback
    // A status without a known reason phrase gets a placeholder, and an empty body still leaves
    // the closing ": " in the message.
    reply("", 599);
    EXPECT_EQ(failure({"a"}),
              "remote request failed: /api/schematics/stats -> 599 <unknown status code>: ");

    server_.stop();
    // With nothing listening, the message names the full address and query, unlike the status
    // errors above, which give only the path. What follows depends on the transport, so only the
    // start is compared.
    const std::string refused = failure({"a"});
    EXPECT_TRUE(refused.starts_with("remote request failed: GET " + server_.base() +
                                    "/api/schematics/stats?names=a"))
        << refused;
}

TEST_F(SchematicStats, UnconfiguredFailsBeforeSending) {
    // A default Endpoints bypasses the fixture's file, so the running server is never named. SetUp
    // has unset both variables, which leaves no other source for an address.
    auto r = fetch_schematic_stats(platform::Endpoints{}, {"a"});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message(),
              "remote request failed: no address is configured for schematic_cache");
    EXPECT_TRUE(received().empty());
}

}  // namespace
}  // namespace vexora
