// The release notes against a fake GitHub REST API on 127.0.0.1.
#include "vexora-core/release_notes/release_notes.hpp"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "platform/browser_client.hpp"
#include "test_kit/local_server.hpp"
#include "vexora/build_config.hpp"

namespace vexora {
namespace {

// What the server saw of one request, copied out so that a test can look at it after the handler
// has returned.
struct Received {
    std::string target;
    std::string accept;
    std::string user_agent;
    bool credentials = false;  // an Authorization or API-version header
};

// Every address answers the body and status the test last set.
class ReleaseNotes : public ::testing::Test {
protected:
    // Stopped before the members its handlers use go away.
    ~ReleaseNotes() { server_.stop(); }
    void SetUp() override {
        // The pattern matches any path, so a wrongly built address is recorded and fails a
        // comparison instead of ending in an unexplained 404.
        server_.http.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            // The handler runs beside the test thread, which calls reply() and received(); the
            // three share this lock.
            std::lock_guard lock(mutex_);
            received_.push_back(
                {req.target, req.get_header_value("Accept"), req.get_header_value("User-Agent"),
                 req.has_header("Authorization") || req.has_header("X-GitHub-Api-Version")});
            res.status = status_;
            res.set_content(body_, "application/json");
        });
        ASSERT_TRUE(server_.start());
        // Replaces the default GitHub address, so that the fetches reach the local server.
        endpoints_.github_api = server_.base();
    }

    // Holds for the requests that follow, until the next call. Body and status change under one
    // lock, so no answer pairs an old body with a new status.
    void reply(std::string body, int status = 200) {
        std::lock_guard lock(mutex_);
        body_ = std::move(body);
        status_ = status;
    }
    // Answers a copy, which the caller can walk without holding the lock.
    std::vector<Received> received() {
        std::lock_guard lock(mutex_);
        return received_;
    }

    // The notes, or the failure's display text.
    std::string notes(const std::optional<std::string>& version = "1.0.0") {
        auto r = fetch_release_changelog(endpoints_, version);
        if (r) return *r;
        EXPECT_TRUE(r.error().is(CoreError::Kind::Remote)) << r.error().message();
        return r.error().message();
    }

    const std::string releases = "/repos/" + std::string(build::kReleaseRepository) + "/releases";
    test_kit::LocalServer server_;
    platform::Endpoints endpoints_ = platform::default_endpoints();
    std::mutex mutex_;
    std::vector<Received> received_;
    // A valid release from the start, so a test about addresses needs no reply() first.
    std::string body_ = R"({"tag_name":"v1","name":"One","body":"Notes."})";
    int status_ = 200;
};

TEST_F(ReleaseNotes, TheVersionNamesTheTag) {
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {std::nullopt, "/latest"},
        {"0.9.2", "/tags/v0.9.2"},
        {"v0.9.2", "/tags/v0.9.2"},
        {"V0.9.2", "/tags/vV0.9.2"},
        {"", "/tags/v"},
        {"vv", "/tags/vv"},
        // Not trimmed; what a path may not hold goes escaped.
        {" 1.0 beta", "/tags/v%201.0%20beta"},
    };
    // The answers are dropped, because the requests are what counts. They go out one after
    // another, so received() lists them in the order of the cases.
    for (const auto& [version, path] : cases) notes(version);
    const auto sent = received();
    // Must stop the test when it fails: the loop below indexes cases by positions in sent, and a
    // surplus request would read past the array.
    ASSERT_EQ(sent.size(), std::size(cases));
    for (std::size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(cases[i].first.value_or("<none>"));
        EXPECT_EQ(sent[i].target, releases + cases[i].second);
        EXPECT_EQ(sent[i].accept, "application/vnd.github+json");
        EXPECT_EQ(sent[i].user_agent, platform::kBrowserUserAgent);
        EXPECT_FALSE(sent[i].credentials);
    }
}

// A title counts as empty only when it has no characters: the name of two spaces is kept and gives
// "#   ", while an empty or absent name falls back to the tag. With neither, the notes stand
// without a heading.
TEST_F(ReleaseNotes, TheTitleHeadsTheStrippedNotes) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"tag_name":"v1.2.0","name":"Big Update","body":"\n  Faster starts.\n","draft":false,"assets":[{"id":1}]})",
         "# Big Update\n\nFaster starts."},
        {R"({"tag_name":"v1.2.0","name":"","body":"- one\n- two"})", "# v1.2.0\n\n- one\n- two"},
        {R"({"tag_name":"v1.2.0","body":"Notes."})", "# v1.2.0\n\nNotes."},
        {R"({"tag_name":"v1.2.0","name":"  ","body":"Notes."})", "#   \n\nNotes."},
        {R"({"tag_name":"","name":"","body":" Only notes. "})", "Only notes."},
        {R"({"body":"Notes.\n\n## Fixes\n- a"})", "Notes.\n\n## Fixes\n- a"},
        // Unicode White_Space: an ideographic space, a no-break space, a line separator.
        {"{\"name\":\"N\",\"body\":\"\xE3\x80\x80Notes.\xC2\xA0\xE2\x80\xA8\"}", "# N\n\nNotes."},
    };
    for (const auto& [body, expected] : cases) {
        SCOPED_TRACE(body);
        reply(body);
        EXPECT_EQ(notes(), expected);
    }
}

// Columns count from 1. In the null case the value fills columns 20 to 23 and the error names its
// last byte, 23; in the array case the "[" stands at 20 and the error names the colon before it,
// 19.
TEST_F(ReleaseNotes, FailuresAreRemoteErrorsWithTheirText) {
    const std::string decode = "remote request failed: decode release: ";
    const std::string empty = "remote request failed: release has no changelog";
    const std::pair<const char*, std::string> cases[] = {
        {R"({"name":"N","body":" \n\t  \n"})", empty},
        {R"({"name":"N","body":""})", empty},
        {R"({"name":"N"})", empty},
        {R"({"name":"N","body":null})",
         decode + "invalid type: null, expected a string at line 1 column 23"},
        {R"({"name":"N","body":["x"]})",
         decode + "invalid type: sequence, expected a string at line 1 column 19"},
        {R"({"tag_name":7,"body":"x"})",
         decode + "invalid type: integer `7`, expected a string at line 1 column 13"},
        {R"({"body":"a","body":"b"})", decode + "duplicate field `body` at line 1 column 18"},
        {R"({"body":"a"} {})", decode + "trailing characters at line 1 column 14"},
        {"<html>rate limited</html>", decode + "expected value at line 1 column 1"},
        {R"([ "v2", "Notes.", "Two" ])",
         decode + "invalid type: sequence, expected struct GithubRelease at line 1 column 0"},
    };
    for (const auto& [body, expected] : cases) {
        SCOPED_TRACE(body);
        reply(body);
        EXPECT_EQ(notes(), expected);
    }
}

TEST_F(ReleaseNotes, AVersionWithoutAReleaseNamesTheAddressAndTheStatus) {
    reply(R"({"message":"Not Found"})", 404);
    EXPECT_EQ(notes("0.0.1"), "remote request failed: " + server_.base() + releases +
                                  "/tags/v0.0.1 -> 404 Not Found");
    EXPECT_EQ(notes(std::nullopt),
              "remote request failed: " + server_.base() + releases + "/latest -> 404 Not Found");
    // 599 has no standard reason phrase, which brings out the fallback text. The space in the
    // version shows that the message quotes the address before escaping.
    reply("{}", 599);
    EXPECT_EQ(notes("1 2"), "remote request failed: " + server_.base() + releases +
                                "/tags/v1 2 -> 599 <unknown status code>");
}

TEST_F(ReleaseNotes, AnUnreachableServiceGivesTheClientText) {
    // Nothing is expected to listen on port 1, so the request ends without any HTTP status.
    endpoints_.github_api = "http://127.0.0.1:1";
    const std::string failure = notes();
    // Only the start is compared, since what follows is the client's own wording of the connection
    // failure.
    EXPECT_TRUE(failure.starts_with("remote request failed: GET http://127.0.0.1:1" + releases))
        << failure;
}

}  // namespace
}  // namespace vexora
