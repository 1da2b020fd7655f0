// The metadata client against a fake service on 127.0.0.1 that answers by the raw request
// target, so that what the client put on the wire is what is compared.
#include "mossbell/fabric/meta_client.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "json/codec.hpp"
#include "mossbell/moj/writer.hpp"
#include "test_kit/local_server.hpp"

namespace mossbell {
namespace {

struct Reply {
    int status = 200;
    std::string body;
    std::string type = "application/json";
};

struct Seen {
    std::string target;
    std::string accept;
    std::string user_agent;
};

// Answers each raw target from `replies` (404 otherwise). /hop/N/rest redirects N+1 times in
// a row before it lands on /rest.
class FakeMeta {
public:
    FakeMeta() {
        server_.http.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            seen_.push_back(
                {req.target, req.get_header_value("Accept"), req.get_header_value("User-Agent")});
            static const std::regex hop(R"(/hop/(\d+)(/.*))");
            std::smatch m;
            if (std::regex_match(req.target, m, hop)) {
                const int n = std::stoi(m[1]);
                res.set_redirect(n == 0 ? m[2].str()
                                        : "/hop/" + std::to_string(n - 1) + m[2].str());
                return;
            }
            auto it = replies.find(req.target);
            if (it == replies.end()) {
                res.status = 404;
                return;
            }
            res.status = it->second.status;
            res.set_content(it->second.body, it->second.type);
        });
        server_.start();
    }
    // Stopped before the members its handlers use go away.
    ~FakeMeta() { server_.stop(); }
    std::string base() const { return server_.base(); }
    std::vector<Seen> take() {
        std::lock_guard lock(mutex_);
        return std::exchange(seen_, {});
    }

    std::map<std::string, Reply> replies;  // set between requests only

private:
    test_kit::LocalServer server_;
    std::mutex mutex_;
    std::vector<Seen> seen_;
};

// A result as one line: the value in compact JSON, or the failure's kind.
std::string shown(const FabricMetaError& e) {
    switch (e.kind) {
        case FabricMetaError::Kind::Status:
            return "status " + std::to_string(e.status);
        case FabricMetaError::Kind::Decode:
            return "decode: " + e.message;
        case FabricMetaError::Kind::Request:
            break;
    }
    return "request failed";
}
template <class T>
std::string shown(const FabricMetaResult<T>& r) {
    if (!r) return shown(r.error());
    if constexpr (std::is_same_v<T, bool>) {
        return *r ? "true" : "false";
    } else if constexpr (std::is_same_v<T, VersionMetadata>) {
        return *version_metadata_json(*r);
    } else {
        return json::to_text(*r, json::Layout::Compact);
    }
}

using Call = std::function<std::string(const std::string& api)>;
Call games() {
    return [](const std::string& api) { return shown(fetch_fabric_game_versions(api)); };
}
Call loaders(std::string game) {
    return
        [game](const std::string& api) { return shown(fetch_fabric_loader_versions(api, game)); };
}
Call has(std::string game) {
    return [game](const std::string& api) {
        return shown(fetch_fabric_has_loader_versions(api, game));
    };
}
Call profile(std::string game, std::string loader) {
    return [game, loader](const std::string& api) {
        return shown(fetch_fabric_profile(api, game, loader));
    };
}

constexpr const char* kHtml = "<!DOCTYPE html><html><body>Service</body></html>";
constexpr const char* kLoaders =
    R"([{"loader":{"separator":".","build":1,"maven":"net.fabricmc:fabric-loader:0.16.14","version":"0.16.14","stable":true},)"
    R"("intermediary":{"maven":"net.fabricmc:intermediary:1.20.1","version":"1.20.1","stable":true},"launcherMeta":{"version":2}}])";

TEST(FabricMetaClient, EdgeCases) {
    FakeMeta meta;
    const std::string api = meta.base() + "/v2";
    struct Case {
        const char* what;
        Call call;
        std::string target;  // what the service receives
        Reply reply;
        std::string want;
        std::string api_path = "/v2";  // below the service's address
    };
    const Case cases[] = {
        // Lists: in the service's order, extra keys dropped, empty when empty.
        {"games in order",
         games(),
         "/v2/versions/game",
         {200,
          R"([{"version":"24w01a","stable":false,"extra":1},["1.20.1",true],{"stable":false,"version":"1.19"}])"},
         R"([{"version":"24w01a","stable":false},{"version":"1.20.1","stable":true},{"version":"1.19","stable":false}])"},
        {"no games", games(), "/v2/versions/game", {200, "[]"}, "[]"},
        {"no loaders", loaders("1.20.1"), "/v2/versions/loader/1.20.1", {200, " [ ]\n"}, "[]"},
        {"loaders",
         loaders("1.20.1"),
         "/v2/versions/loader/1.20.1",
         {200, kLoaders},
         R"([{"loader":{"separator":".","build":1,"maven":"net.fabricmc:fabric-loader:0.16.14","version":"0.16.14","stable":true},)"
         R"("intermediary":{"maven":"net.fabricmc:intermediary:1.20.1","version":"1.20.1","stable":true}}])"},
        // Bad bodies fail whole, with the reader's message; never an empty list.
        {"game without stable",
         games(),
         "/v2/versions/game",
         {200, R"([{"version":"1.20.1","stable":true},{"version":"1.19"}])"},
         "decode: missing field `stable` at line 1 column 54"},
        {"stable as text",
         games(),
         "/v2/versions/game",
         {200, R"([{"version":"1.19","stable":"true"}])"},
         "decode: invalid type: string \"true\", expected a boolean at line 1 column 34"},
        {"repeated key",
         games(),
         "/v2/versions/game",
         {200, R"([{"version":"1.19","version":"1.20","stable":true}])"},
         "decode: duplicate field `version` at line 1 column 28"},
        {"object for a list",
         loaders("1.20.1"),
         "/v2/versions/loader/1.20.1",
         {200, "{}"},
         "decode: invalid type: map, expected a sequence at line 1 column 0"},
        {"HTML games",
         games(),
         "/v2/versions/game",
         {200, kHtml, "text/html"},
         "decode: expected value at line 1 column 1"},
        {"HTML loaders",
         loaders("1.20.1"),
         "/v2/versions/loader/1.20.1",
         {200, kHtml, "text/html"},
         "decode: expected value at line 1 column 1"},
        {"HTML profile",
         profile("1.20.1", "0.16.14"),
         "/v2/versions/loader/1.20.1/0.16.14/profile/json",
         {200, kHtml, "text/html"},
         "decode: expected value at line 1 column 1"},
        {"profile without id",
         profile("1.20.1", "0.16.14"),
         "/v2/versions/loader/1.20.1/0.16.14/profile/json",
         {200, R"({"inheritsFrom":"1.20.1"})"},
         "decode: missing field `id` at line 1 column 25"},
        // The content type is not looked at.
        {"JSON as text/plain",
         profile("1.20.1", "0.16.14"),
         "/v2/versions/loader/1.20.1/0.16.14/profile/json",
         {200, R"({"id":"fabric-loader","inheritsFrom":"1.20.1","mainClass":"M","x":[]})",
          "text/plain"},
         R"({"id":"fabric-loader","inheritsFrom":"1.20.1","mainClass":"M"})"},
        // Has-loader-versions only looks whether the body is exactly "[]".
        {"has: []", has("1.20.1"), "/v2/versions/loader/1.20.1", {200, "[]"}, "false"},
        {"has: [ ]", has("1.20.1"), "/v2/versions/loader/1.20.1", {200, "[ ]"}, "true"},
        {"has: []\\n", has("1.20.1"), "/v2/versions/loader/1.20.1", {200, "[]\n"}, "true"},
        {"has: entries", has("1.20.1"), "/v2/versions/loader/1.20.1", {200, kLoaders}, "true"},
        {"has: HTML",
         has("1.20.1"),
         "/v2/versions/loader/1.20.1",
         {200, kHtml, "text/html"},
         "true"},
        {"has: empty body", has("1.20.1"), "/v2/versions/loader/1.20.1", {200, ""}, "true"},
        // Statuses from 400 to 599 fail with their code; the body is not read.
        {"games 404", games(), "/v2/versions/game", {404, "[]"}, "status 404"},
        {"loaders 400", loaders("1.20.1"), "/v2/versions/loader/1.20.1", {400, "[]"}, "status 400"},
        {"has 404", has("1.20.1"), "/v2/versions/loader/1.20.1", {404, "[]"}, "status 404"},
        {"has 599", has("1.20.1"), "/v2/versions/loader/1.20.1", {599, "[]"}, "status 599"},
        {"profile 500",
         profile("1.20.1", "0.1"),
         "/v2/versions/loader/1.20.1/0.1/profile/json",
         {500, "{}"},
         "status 500"},
        {"games 203", games(), "/v2/versions/game", {203, "[]"}, "[]"},
        // Versions are inserted as they are; the URL rules escape a space and non-ASCII, and a
        // "/" or "\" adds a path segment.
        {"space",
         has("1.20 Pre-Release 1"),
         "/v2/versions/loader/1.20%20Pre-Release%201",
         {200, "[1]"},
         "true"},
        {"slash", has("1.20/1"), "/v2/versions/loader/1.20/1", {200, "[1]"}, "true"},
        {"backslash", has("1.20\\1"), "/v2/versions/loader/1.20/1", {200, "[1]"}, "true"},
        {"non-ASCII and quotes",
         has("1.20\xc3\xa9\"<>`{}"),
         "/v2/versions/loader/1.20%C3%A9%22%3C%3E%60%7B%7D",
         {200, "[1]"},
         "true"},
        {"profile with spaces",
         profile("a b", "c d"),
         "/v2/versions/loader/a%20b/c%20d/profile/json",
         {200, R"({"id":"x"})"},
         R"({"id":"x"})"},
        // Redirects are followed, at most 10 in a row.
        {"10 redirects", games(), "/v2/versions/game", {200, "[]"}, "[]", "/hop/9/v2"},
        {"11 redirects", games(), "", {200, "[]"}, "request failed", "/hop/10/v2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        meta.replies = {};
        if (!c.target.empty()) meta.replies[c.target] = c.reply;
        EXPECT_EQ(c.call(meta.base() + c.api_path), c.want);
        const auto seen = meta.take();
        ASSERT_FALSE(seen.empty());
        if (!c.target.empty()) {
            EXPECT_EQ(seen.back().target, c.target);
        }
        for (const Seen& s : seen) {
            EXPECT_EQ(s.accept, "application/json") << s.target;
            EXPECT_EQ(s.user_agent, "mossbell/0.9.2") << s.target;
        }
    }
}

TEST(FabricMetaClient, FailuresWithoutAnAnswerAreNotStatusFailures) {
    // A port nobody listens on: the server is gone once it has answered its own port.
    std::string closed;
    {
        FakeMeta gone;
        closed = gone.base();
    }
    auto refused = fetch_fabric_game_versions(closed + "/v2");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, FabricMetaError::Kind::Request);
    EXPECT_EQ(refused.error().status_code(), std::nullopt);
    EXPECT_FALSE(refused.error().not_found());

    auto no_scheme = fetch_fabric_has_loader_versions("127.0.0.1/v2", "1.20.1");
    ASSERT_FALSE(no_scheme);
    EXPECT_EQ(no_scheme.error().kind, FabricMetaError::Kind::Request);

    // Each request's own client: the documented agent, connect time-out and stall limit.
    const auto options = fabric_meta_client().options();
    EXPECT_EQ(options.user_agent, "mossbell/0.9.2");
    EXPECT_EQ(options.connect_timeout, std::chrono::seconds(30));
    EXPECT_EQ(options.total_timeout, std::chrono::milliseconds(0));
    EXPECT_EQ(options.stall_timeout, std::chrono::seconds(60));
}

}  // namespace
}  // namespace mossbell
