/*
 * Runs report_server_play against a local server that plays both the session host and the Modrinth
 * API and records each request in order. The tests then read the record: a join goes first, and a
 * play report with the same server id follows only if the join was accepted. A blank project id, a
 * refused join or a host that cannot be reached ends the sequence early and without an error. The
 * server's handlers run on its own threads, so the record is shared under a mutex.
 */
#include "vexora-core/launch/server_play.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <vector>

#include "test_kit/local_server.hpp"
#include "vexora/build_config.hpp"

namespace vexora {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;

constexpr const char* kJoin = "/session/minecraft/join";
constexpr const char* kPlay = "/analytics/minecraft-server-play";

struct Seen {
    std::string path;
    std::string body;
    std::string content_type;
    std::string user_agent;
};

// The session host and the Modrinth API on one local server, which records what it gets.
class FakeServices {
public:
    // Handlers are registered before start(), and base() is read after it, when the port is known.
    // The handlers keep a pointer to this object, so it has to stay where it was built.
    explicit FakeServices(int join_status) {
        const auto answer = [this](int status) {
            return [this, status](const httplib::Request& request, httplib::Response& response) {
                std::lock_guard lock(mutex_);
                seen_.push_back({request.path, request.body,
                                 request.get_header_value("Content-Type"),
                                 request.get_header_value("User-Agent")});
                response.status = status;
            };
        };
        server_.http.Post(kJoin, answer(join_status));
        // The play report is always accepted, so only the join's status changes the outcome.
        server_.http.Post(kPlay, answer(204));
        started_ = server_.start();
        endpoints_.mojang_session = server_.base();
        endpoints_.modrinth_api = server_.base();
    }
    // Stopped before the members its handlers use go away.
    ~FakeServices() { server_.stop(); }
    // A constructor cannot use ASSERT_TRUE, which returns from the function, so each test checks
    // this itself.
    bool started() const { return started_; }
    const platform::Endpoints& endpoints() const { return endpoints_; }
    // Returns a copy made under the lock, so the caller can examine it while the server goes on.
    std::vector<Seen> seen() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    // Takes no lock of its own: seen() does, and locking a std::mutex twice on one thread is
    // undefined.
    std::vector<std::string> paths() const {
        std::vector<std::string> out;
        for (const auto& s : seen()) out.push_back(s.path);
        return out;
    }

private:
    test_kit::LocalServer server_;
    bool started_ = false;
    platform::Endpoints endpoints_ = platform::default_endpoints();
    mutable std::mutex mutex_;
    std::vector<Seen> seen_;
};

// The quotes in the token test the JSON escaping, and the dashes in the id have to be gone in the
// join request.
const ServerPlayReport kReport{"token \"x\"", "0123abcd-4567-89ef-0123-456789abcdef", "Steve",
                               "AbCd1234"};

TEST(ServerPlay, JoinThenPlayReportWithOneServerId) {
    FakeServices services(204);
    ASSERT_TRUE(services.started());
    report_server_play(kReport, services.endpoints());

    const auto seen = services.seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].path, kJoin);
    EXPECT_EQ(seen[1].path, kPlay);
    const std::string agent = "VexoraLauncher (" + std::string(build::kGitOrgUrl) + ")";
    for (const auto& s : seen) {
        EXPECT_EQ(s.content_type, "application/json");
        EXPECT_EQ(s.user_agent, agent);
    }
    EXPECT_EQ(agent, "VexoraLauncher (https://github.com/vexorane)");  // the build's default

    const std::string prefix =
        R"({"accessToken":"token \"x\"","selectedProfile":"0123abcd456789ef0123456789abcdef","serverId":")";
    ASSERT_TRUE(seen[0].body.starts_with(prefix)) << seen[0].body;
    // The id is random, so its 32 characters are cut from the join. Comparing the whole body next
    // proves that nothing else follows them, and the play report must repeat the same id.
    const std::string server_id = seen[0].body.substr(prefix.size(), 32);
    EXPECT_EQ(seen[0].body, prefix + server_id + R"("})");
    EXPECT_EQ(seen[1].body,
              R"({"project_id":"AbCd1234","username":"Steve","server_id":")" + server_id + R"("})");
}

TEST(ServerPlay, RefusedJoinSendsNoPlayReport) {
    for (const int status : {401, 403, 404, 500}) {
        SCOPED_TRACE(status);
        FakeServices services(status);
        ASSERT_TRUE(services.started());
        report_server_play(kReport, services.endpoints());
        EXPECT_THAT(services.paths(), ElementsAre(kJoin));
    }
}

TEST(ServerPlay, BlankProjectIdSendsNothing) {
    FakeServices services(204);
    ASSERT_TRUE(services.started());
    // The last value is the ideographic space, so trimming only ASCII blanks would let it through.
    for (const std::string blank : {"", "  ", "\t\n", "\u3000"}) {
        ServerPlayReport report = kReport;
        report.project_id = blank;
        report_server_play(report, services.endpoints());
    }
    EXPECT_THAT(services.seen(), IsEmpty());
}

TEST(ServerPlay, UnreachableSessionHostEndsQuietly) {
    FakeServices services(204);
    ASSERT_TRUE(services.started());
    // The Modrinth address still leads to the live server, so a play report sent by mistake would
    // be recorded.
    platform::Endpoints endpoints = services.endpoints();
    {
        test_kit::LocalServer gone;  // a port that was free a moment ago and is closed now
        ASSERT_TRUE(gone.start());
        endpoints.mojang_session = gone.base();
    }
    report_server_play(kReport, endpoints);   // returns, throws nothing
    EXPECT_THAT(services.seen(), IsEmpty());  // no join, so no play report
}

TEST(ServerPlay, ServerIdIsRandomVersion4Hex) {
    std::set<std::string> ids;
    for (int i = 0; i < 64; ++i) {
        const auto id = new_server_id();
        ASSERT_TRUE(id) << id.error();
        // The pattern adds up to 32 digits: 12, the version digit 4, 3 more, a variant digit from
        // 8 to b, and 15.
        EXPECT_THAT(*id, MatchesRegex("[0-9a-f]{12}4[0-9a-f]{3}[89ab][0-9a-f]{15}"));
        ids.insert(*id);
    }
    // A repeated id would be stored once and make the set smaller than 64.
    EXPECT_EQ(ids.size(), 64u);
}

}  // namespace
}  // namespace vexora
