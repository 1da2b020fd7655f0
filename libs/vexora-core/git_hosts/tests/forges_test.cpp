/*
 * Checks the GitHub and GitLab clients: the requests they send, how they read answers and
 * failures, and how they build and parse repository addresses. Most API tests share a fixture
 * whose scripted local server plays both hosts; a test sets the answer for a path, makes a call,
 * and then inspects the result and the recorded request. Tests that need the raw request target or
 * two servers set up their own. The address tests pass no HTTP client, as they work on text alone.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "json/value.hpp"
#include "test_kit/local_server.hpp"
#include "test_kit/scripted_server.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/git_hosts/forge_http.hpp"
#include "vexora-core/git_hosts/git_forge.hpp"

namespace vexora {
namespace {

using test_kit::Answer;

constexpr std::string_view kToken = "tok-3f9a";

// Starts from a JSON answer and changes only the status, so a failure case can carry any body,
// even one that is not JSON.
Answer status_answer(int status, std::string body) {
    Answer a = Answer::json(std::move(body));
    a.status = status;
    return a;
}

// Both host APIs on one fake; the web and raw hosts stay the defaults.
class ForgeApi : public ::testing::Test {
protected:
    void SetUp() override {
        // The server must be running before its base address is put into the endpoints. The
        // "/api/v4" prefix on the GitLab side keeps the two APIs on separate paths of the one
        // server.
        ASSERT_TRUE(server.start());
        endpoints.github_api = server.base();
        endpoints.gitlab_api = server.base() + "/api/v4";
    }

    // A new forge is made on each call from the endpoints as they are then, while the HTTP client
    // is shared by the whole test.
    std::unique_ptr<GitForge> github() const {
        return make_forge(ForgeProvider::GitHub, endpoints, http);
    }
    std::unique_ptr<GitForge> gitlab() const {
        return make_forge(ForgeProvider::GitLab, endpoints, http);
    }

    // A body that cannot be parsed is recorded as a failure and replaced by a default value, so
    // the comparison in the caller can still run without reading a missing result.
    json::Value body_of(const test_kit::Seen& seen) const {
        auto value = json::parse_value(seen.body);
        EXPECT_TRUE(value) << seen.body;
        return value ? *value : json::Value();
    }

    test_kit::ScriptedServer server;
    platform::Endpoints endpoints = platform::default_endpoints();
    std::shared_ptr<const platform::HttpClient> http =
        std::make_shared<const platform::HttpClient>(forge_http_options());
};

std::string message_of(const CoreError& e) { return e.message(); }

TEST_F(ForgeApi, GithubSendsTheTokenAsBearerOnly) {
    server.answer("/user", Answer::json(R"({"login":"alice","id":7})"));
    auto user = github()->current_user(kToken);
    ASSERT_TRUE(user) << user.error().message();
    EXPECT_EQ(*user, "alice");

    const auto seen = server.requests_to("/user");
    // This has to be an ASSERT because the next lines index the first request; with an empty list
    // they would read past its end.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].header("Authorization"), "Bearer " + std::string(kToken));
    EXPECT_EQ(seen[0].header("User-Agent"), "VexoraLauncher");
    EXPECT_EQ(seen[0].header("Accept"), "application/vnd.github+json");
    EXPECT_EQ(seen[0].header("X-GitHub-Api-Version"), "2022-11-28");
    // The header of the other host must be absent, which the lookup reports as nullopt.
    EXPECT_EQ(seen[0].header("PRIVATE-TOKEN"), std::nullopt);
}

TEST_F(ForgeApi, GithubFailureTexts) {
    struct Case {
        int status;
        std::string body;
        std::string want;
    };
    // The expected text is the host name, the status with its standard reason, and then the body's
    // "message" if that is a string. For 401 the message is the number 7, so the raw body is shown
    // instead. Status 599 has no standard reason and gets a placeholder.
    const std::vector<Case> cases = {
        {404, R"({"message":"Not Found"})",
         "remote request failed: GitHub 404 Not Found: Not Found"},
        {422, R"({"message":"Repository creation failed."})",
         "remote request failed: GitHub 422 Unprocessable Entity: Repository creation failed."},
        // Not JSON, or a message that is not a string: the whole body.
        {500, "oops", "remote request failed: GitHub 500 Internal Server Error: oops"},
        {401, R"({"message":7})",
         R"(remote request failed: GitHub 401 Unauthorized: {"message":7})"},
        {599, "", "remote request failed: GitHub 599 <unknown status code>: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // Setting the answer again for the same path replaces the one from the previous round.
        server.answer("/user", status_answer(c.status, c.body));
        auto user = github()->current_user(kToken);
        ASSERT_FALSE(user);
        EXPECT_EQ(message_of(user.error()), c.want);
    }
}

TEST_F(ForgeApi, GithubWrongShapeIsSerialization) {
    // Three ways to miss the expected shape: text that is not JSON, an object without "login", and
    // a "login" that is not a string. All must end as the serialization kind, which callers can
    // tell apart from a refusal by the host.
    for (const std::string body : {"not json", R"({"id":1})", R"({"login":5})"}) {
        SCOPED_TRACE(body);
        server.answer("/user", Answer::json(body));
        auto user = github()->current_user(kToken);
        ASSERT_FALSE(user);
        EXPECT_TRUE(user.error().is(CoreError::Kind::Serialization));
        EXPECT_TRUE(
            message_of(user.error()).starts_with("failed to (de)serialize github response: "))
            << message_of(user.error());
    }
    // get_repo needs the owner but defaults the branch.
    server.answer("/repos/alice/pack", Answer::json(R"({"name":"pack","html_url":"h"})"));
    // The answer has a name and an address but no owner, so reading it fails even though only the
    // branch would be returned.
    auto branch = github()->get_repo(kToken, "alice", "pack");
    ASSERT_FALSE(branch);
    EXPECT_TRUE(branch.error().is(CoreError::Kind::Serialization));
    server.answer("/repos/alice/pack",
                  Answer::json(R"({"name":"pack","html_url":"h","owner":{"login":"alice"}})"));
    branch = github()->get_repo(kToken, "alice", "pack");
    ASSERT_TRUE(branch) << branch.error().message();
    EXPECT_EQ(*branch, "main");
    // The array form of a record is accepted too.
    server.answer("/repos/alice/pack", Answer::json(R"(["pack","h","trunk",["alice"]])"));
    // Here the fields are matched by position: name, address, default branch, and then the owner,
    // itself an array holding the login. That makes "trunk" the branch.
    branch = github()->get_repo(kToken, "alice", "pack");
    ASSERT_TRUE(branch) << branch.error().message();
    EXPECT_EQ(*branch, "trunk");
}

TEST_F(ForgeApi, RepoExistsReadsOnlyTheStatus) {
    // The script hands out its answers in order, one for each call below. The first body is not
    // JSON on purpose: a 200 must count as "exists" without the body being parsed.
    server.script("/repos/alice/pack",
                  {status_answer(200, "not json"), status_answer(404, R"({"message":"Not Found"})"),
                   status_answer(403, "{}")});
    EXPECT_EQ(github()->repo_exists(kToken, "alice", "pack"), true);
    EXPECT_EQ(github()->repo_exists(kToken, "alice", "pack"), false);
    // 403 proves neither presence nor absence, so it has to be an error. Reporting false would
    // tell the caller that the name is free.
    auto refused = github()->repo_exists(kToken, "alice", "pack");
    ASSERT_FALSE(refused);
    EXPECT_EQ(message_of(refused.error()), "remote request failed: GitHub 403 checking repo");

    // The server matches decoded paths, so the project id appears here with plain slashes although
    // it is sent escaped.
    const std::string id = "/api/v4/projects/group/sub/pack";
    server.script(id, {status_answer(200, ""), status_answer(404, ""), status_answer(500, "")});
    EXPECT_EQ(gitlab()->repo_exists(kToken, "group/sub", "pack"), true);
    EXPECT_EQ(gitlab()->repo_exists(kToken, "group/sub", "pack"), false);
    refused = gitlab()->repo_exists(kToken, "group/sub", "pack");
    ASSERT_FALSE(refused);
    EXPECT_EQ(message_of(refused.error()), "remote request failed: GitLab 500 checking repo");
}

TEST_F(ForgeApi, GithubCreateRepo) {
    server.answer("/user/repos",
                  Answer::json(R"({"name":"pack-1","html_url":"https://github.com/alice/pack-1",)"
                               R"("default_branch":"main","owner":{"login":"alice","id":3}})"));
    // The quotes in the description check that the text is escaped when the request body is
    // written.
    auto created = github()->create_repo(kToken, "pack-1", "My \"pack\"");
    ASSERT_TRUE(created) << created.error().message();
    EXPECT_EQ(*created,
              (CreatedRepo{"alice", "pack-1", "https://github.com/alice/pack-1", "main"}));

    const auto seen = server.requests_to("/user/repos");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].header("Content-Type"), "application/json");
    EXPECT_EQ(seen[0].header("Authorization"), "Bearer " + std::string(kToken));
    // The body is compared as a parsed value and as a whole, so a key that is added, dropped or
    // changed in the request fails the test, while spacing does not matter.
    json::Value want = json::Value::object();
    want.append("auto_init", json::Value::of_bool(true));
    want.append("description", json::Value::of_string("My \"pack\""));
    want.append("has_issues", json::Value::of_bool(false));
    want.append("has_projects", json::Value::of_bool(false));
    want.append("has_wiki", json::Value::of_bool(false));
    want.append("name", json::Value::of_string("pack-1"));
    want.append("private", json::Value::of_bool(false));
    EXPECT_EQ(body_of(seen[0]), want) << seen[0].body;
}

TEST_F(ForgeApi, GithubRepoInfoDefaults) {
    // The first answer is complete. The second has a negative size, a number as branch and a
    // string as the private flag; the third is an array instead of an object. Neither of the last
    // two is an error: each unusable value falls back to its default.
    server.script(
        "/repos/alice/pack",
        {Answer::json(
             R"({"size":12,"pushed_at":"2024-01-02T03:04:05Z","html_url":"w",)"
             R"("default_branch":"","private":true,"stargazers_count":4,"forks_count":2})"),
         Answer::json(R"({"size":-3,"default_branch":5,"private":"yes"})"), Answer::json("[1]")});
    auto info = github()->repo_info(kToken, "alice", "pack");
    ASSERT_TRUE(info) << info.error().message();
    // The three numbers are size, stars and forks, so 12, 4 and 2 are distinct to expose a mix-up.
    EXPECT_EQ(*info, (ForgeRepoInfo{"w", "", "2024-01-02T03:04:05Z", 12, 4, 2, true}));
    for (int i = 0; i < 2; ++i) {
        info = github()->repo_info(kToken, "alice", "pack");
        ASSERT_TRUE(info) << info.error().message();
        EXPECT_EQ(*info, ForgeRepoInfo{});
    }
}

TEST_F(ForgeApi, GitlabSendsThePrivateTokenOnly) {
    // The second answer has a null username. It is well-formed JSON, so it is reported as a remote
    // failure about the token and not as a serialization error.
    server.script("/api/v4/user",
                  {Answer::json(R"({"username":"bob"})"), Answer::json(R"({"username":null})")});
    auto user = gitlab()->current_user(kToken);
    ASSERT_TRUE(user) << user.error().message();
    EXPECT_EQ(*user, "bob");
    // The list is taken before the second call, which is why exactly one request is expected.
    const auto seen = server.requests_to("/api/v4/user");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].header("PRIVATE-TOKEN"), std::string(kToken));
    EXPECT_EQ(seen[0].header("User-Agent"), "VexoraLauncher");
    EXPECT_EQ(seen[0].header("Accept"), "application/json");
    EXPECT_EQ(seen[0].header("Authorization"), std::nullopt);

    user = gitlab()->current_user(kToken);
    ASSERT_FALSE(user);
    EXPECT_EQ(message_of(user.error()), "remote request failed: GitLab: token has no username");
}

TEST_F(ForgeApi, GitlabFailureTexts) {
    struct Case {
        int status;
        std::string body;
        std::string want;
    };
    // The detail is the value of "message", or of "error" when there is no message, written back
    // as JSON. A string therefore keeps its quotes, unlike in the GitHub texts, and an object is
    // shown whole. The last body is an array that merely contains the word "message", so it has no
    // such key and is shown as it came.
    const std::vector<Case> cases = {
        {404, R"({"message":"404 Project Not Found"})",
         R"(remote request failed: GitLab 404 Not Found: "404 Project Not Found")"},
        {401, R"({"error":"invalid_token","error_description":"x"})",
         R"(remote request failed: GitLab 401 Unauthorized: "invalid_token")"},
        {400, R"({"message":{"name":["has already been taken"]}})",
         R"(remote request failed: GitLab 400 Bad Request: {"name":["has already been taken"]})"},
        {502, "<html>bad gateway</html>",
         "remote request failed: GitLab 502 Bad Gateway: <html>bad gateway</html>"},
        {403, R"(["message"])", R"(remote request failed: GitLab 403 Forbidden: ["message"])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        server.answer("/api/v4/user", status_answer(c.status, c.body));
        auto user = gitlab()->current_user(kToken);
        ASSERT_FALSE(user);
        EXPECT_EQ(message_of(user.error()), c.want);
    }
    // A successful status with broken JSON is a serialization error, in contrast to the failing
    // statuses above, where an unreadable body is simply quoted.
    server.answer("/api/v4/user", Answer::json("{"));
    auto user = gitlab()->current_user(kToken);
    ASSERT_FALSE(user);
    EXPECT_TRUE(message_of(user.error()).starts_with("failed to (de)serialize gitlab response: "))
        << message_of(user.error());
}

TEST_F(ForgeApi, GitlabCreateRepo) {
    // Three answers for three creations: a complete path, one without a path and with a number as
    // address, and one with a nested namespace.
    server.script(
        "/api/v4/projects",
        {Answer::json(
             R"({"path_with_namespace":"alice/pack","web_url":"https://gitlab.com/alice/pack",)"
             R"("default_branch":""})"),
         Answer::json(R"({"web_url":7,"default_branch":"trunk"})"),
         Answer::json(R"({"path_with_namespace":"group/sub/pack"})")});
    auto created = gitlab()->create_repo(kToken, "pack", "desc");
    ASSERT_TRUE(created) << created.error().message();
    EXPECT_EQ(*created, (CreatedRepo{"alice", "pack", "https://gitlab.com/alice/pack", "main"}));
    // Without "path_with_namespace" the owner is unknown, but the name falls back to the one asked
    // for, here "asked". The branch the host reports, "trunk", is still used.
    created = gitlab()->create_repo(kToken, "asked", "desc");
    ASSERT_TRUE(created) << created.error().message();
    EXPECT_EQ(*created, (CreatedRepo{"", "asked", "", "trunk"}));
    // Split at the first "/": a nested namespace leaves its subgroup in the name.
    created = gitlab()->create_repo(kToken, "pack", "desc");
    ASSERT_TRUE(created) << created.error().message();
    EXPECT_EQ(created->owner, "group");
    EXPECT_EQ(created->name, "sub/pack");

    // All three creations are recorded, and only the body of the first is compared, as the request
    // is built the same way each time.
    const auto seen = server.requests_to("/api/v4/projects");
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].header("Content-Type"), "application/json");
    json::Value want = json::Value::object();
    want.append("description", json::Value::of_string("desc"));
    want.append("initialize_with_readme", json::Value::of_bool(true));
    want.append("name", json::Value::of_string("pack"));
    want.append("path", json::Value::of_string("pack"));
    want.append("visibility", json::Value::of_string("public"));
    EXPECT_EQ(body_of(seen[0]), want) << seen[0].body;
}

TEST_F(ForgeApi, GitlabRepoInfoAndDefaultBranch) {
    const std::string id = "/api/v4/projects/alice/pack";
    // The first three answers go to repo_info and the last two to get_repo, so the order of the
    // calls below must match this list.
    server.script(
        id, {Answer::json(R"({"statistics":{"repository_size":1536},"last_activity_at":"t",)"
                          R"("web_url":"w","default_branch":"","visibility":"internal",)"
                          R"("star_count":3,"forks_count":1})"),
             Answer::json(R"({"repository_size":4096,"visibility":"public"})"),
             Answer::json(R"({"visibility":"private"})"), Answer::json(R"({"default_branch":""})"),
             Answer::json("{}")});
    auto info = gitlab()->repo_info(kToken, "alice", "pack");
    ASSERT_TRUE(info) << info.error().message();
    // The size comes in bytes and is kept in units of 1024, rounded down: 1536 / 1024 gives 1.
    // Visibility "internal" counts as private, since only "public" makes a project open to all.
    EXPECT_EQ(*info, (ForgeRepoInfo{"w", "", "t", 1, 3, 1, true}));
    info = gitlab()->repo_info(kToken, "alice", "pack");
    ASSERT_TRUE(info) << info.error().message();
    // The size is read only from inside "statistics". The 4096 at the top level would give 4 if it
    // were used, but the result equals the defaults.
    EXPECT_EQ(*info, ForgeRepoInfo{});
    info = gitlab()->repo_info(kToken, "alice", "pack");
    ASSERT_TRUE(info) << info.error().message();
    EXPECT_TRUE(info->private_repo);
    // A default branch that is blank or absent becomes "main" here, whereas repo_info passes a
    // blank one on unchanged.
    EXPECT_EQ(gitlab()->get_repo(kToken, "alice", "pack"), "main");
    EXPECT_EQ(gitlab()->get_repo(kToken, "alice", "pack"), "main");
    const auto seen = server.requests_to(id);
    ASSERT_FALSE(seen.empty());
    // GitLab includes the repository size only when statistics are asked for, so the query
    // parameter is needed for the size above.
    EXPECT_EQ(seen[0].param("statistics"), "true");
}

// The fake's path is decoded, so the address as sent is read from the raw request target.
TEST(GitlabProjectId, SlashesOfTheFullPathAreEscaped) {
    test_kit::LocalServer server;
    std::vector<std::string> targets;
    std::mutex mutex;
    // The pattern takes any path, so a wrongly built address is recorded and shows up in the
    // comparison at the end. Handlers run on the server's threads, hence the lock around the
    // shared list.
    server.http.Get(".*", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        targets.push_back(req.target);
        res.set_content(R"({"default_branch":"dev"})", "application/json");
    });
    ASSERT_TRUE(server.start());
    platform::Endpoints endpoints = platform::default_endpoints();
    endpoints.gitlab_api = server.base() + "/api/v4";
    const auto forge =
        make_forge(ForgeProvider::GitLab, endpoints,
                   std::make_shared<const platform::HttpClient>(forge_http_options()));
    EXPECT_EQ(forge->get_repo(kToken, "group/sub", "my.pack"), "dev");
    ASSERT_TRUE(forge->repo_info(kToken, "alice", "pack"));
    ASSERT_TRUE(forge->repo_exists(kToken, "alice", "pack"));
    // Stopping the server first means no handler can still be adding to the list, so it can be
    // read below without the lock.
    server.stop();
    // The slash between owner and name is escaped too, since GitLab takes the full path as a
    // single path segment. The query stays outside it, with its "?" unescaped.
    EXPECT_EQ(targets, (std::vector<std::string>{"/api/v4/projects/group%2Fsub%2Fmy.pack",
                                                 "/api/v4/projects/alice%2Fpack?statistics=true",
                                                 "/api/v4/projects/alice%2Fpack"}));
}

TEST(ForgeRedirects, TheTokenStaysOnItsOrigin) {
    test_kit::ScriptedServer api;
    test_kit::ScriptedServer elsewhere;
    ASSERT_TRUE(api.start());
    ASSERT_TRUE(elsewhere.start());
    platform::Endpoints endpoints = platform::default_endpoints();
    endpoints.gitlab_api = api.base();
    endpoints.github_api = api.base();
    const auto http = std::make_shared<const platform::HttpClient>(forge_http_options());

    // Within the origin a redirect is followed, relative or absolute.
    Answer moved = Answer::status_only(301);
    moved.headers = {{"Location", "/user"}};
    // The redirect is set for "/old/user" only; a copy of the endpoints with "/old" appended leads
    // the first call there, while the later calls go to "/user" directly.
    api.answer("/old/user", moved);
    // The body carries both "username" and "login", so the same answer would suit either host's
    // client.
    api.answer("/user", Answer::json(R"({"username":"bob","login":"bob"})"));
    platform::Endpoints old_path = endpoints;
    old_path.gitlab_api = api.base() + "/old";
    EXPECT_EQ(make_forge(ForgeProvider::GitLab, old_path, http)->current_user(kToken), "bob");
    // The token has to be present on the request after the redirect as well, or the real host
    // would refuse it.
    EXPECT_EQ(api.requests_to("/user").at(0).header("PRIVATE-TOKEN"), std::string(kToken));

    // Another port is another origin: nothing is sent there and the answer is the redirect.
    elsewhere.answer("/user", Answer::json(R"({"username":"mallory","login":"mallory"})"));
    Answer away = Answer::status_only(302);
    away.headers = {{"Location", elsewhere.base() + "/user"}};
    // Replaces the user answer from the first part, so both clients now meet the redirect on their
    // first request.
    api.answer("/user", away);
    auto lab = make_forge(ForgeProvider::GitLab, endpoints, http)->current_user(kToken);
    ASSERT_FALSE(lab);
    EXPECT_TRUE(message_of(lab.error()).starts_with("remote request failed: GitLab 302 Found: "));
    auto hub = make_forge(ForgeProvider::GitHub, endpoints, http)->current_user(kToken);
    ASSERT_FALSE(hub);
    EXPECT_TRUE(message_of(hub.error()).starts_with("remote request failed: GitHub 302 Found: "));
    // The decisive check: the second server saw no request at all, with or without a token.
    EXPECT_EQ(elsewhere.requests().size(), 0u);
}

TEST(ForgeRedirects, Origins) {
    // The host is lowercased and the default port of the scheme is written out, so addresses that
    // differ only in these compare equal. Path and query are dropped.
    EXPECT_EQ(url_origin("https://GitLab.com/api/v4"), "https://gitlab.com:443");
    EXPECT_EQ(url_origin("https://gitlab.com:443"), url_origin("https://gitlab.com/x"));
    EXPECT_EQ(url_origin("http://127.0.0.1:8080?a"), "http://127.0.0.1:8080");
    EXPECT_NE(url_origin("http://gitlab.com"), url_origin("https://gitlab.com"));
    // The colons inside the brackets belong to the IPv6 address; only the one after them starts
    // the port.
    EXPECT_EQ(url_origin("https://[::1]:9/x"), "https://[::1]:9");
    EXPECT_EQ(url_origin("https://user@gitlab.com/"), "");
    EXPECT_EQ(url_origin("ftp://gitlab.com/"), "");
}

TEST(ForgeHttpClient, OneClientPerContextSharedByItsCopies) {
    CoreContext context;
    // The copy is made before any client exists, so getting the same client from both shows that
    // copies share the place where it is kept, not just a client that was already there.
    const CoreContext copy = context;
    const auto first = forge_http_client(context);
    EXPECT_EQ(forge_http_client(copy), first);
    EXPECT_EQ(first->options().total_timeout, std::chrono::seconds(60));
    EXPECT_EQ(first->options().connect_timeout, std::chrono::seconds(15));
    // The first client is still held here, so a new one cannot happen to reuse its address and
    // compare equal.
    EXPECT_NE(forge_http_client(CoreContext{}), first);
}

TEST(ParseRepoUrl, Github) {
    const auto forge = make_forge(ForgeProvider::GitHub, platform::default_endpoints(), nullptr);
    const std::string web = platform::default_endpoints().github_web;
    const std::string raw = platform::default_endpoints().github_raw;
    struct Case {
        std::string url;
        std::optional<RepoAddress> want;
    };
    // Outer whitespace, trailing slashes and one ".git" are removed, so "pack.git.git" keeps
    // "pack.git". Owner and name are the first two segments and what follows is ignored. A missing
    // second segment or an empty owner gives nothing, but an empty name between two slashes is
    // returned as it is.
    const std::vector<Case> cases = {
        {" \t" + web + "/alice/pack.git/ \n", RepoAddress{"alice", "pack"}},
        {raw + "/alice/pack/main/pack.toml", RepoAddress{"alice", "pack"}},
        {web + "/alice/pack/tree/main/sub", RepoAddress{"alice", "pack"}},
        {"alice/pack", RepoAddress{"alice", "pack"}},
        {"alice/pack.git.git", RepoAddress{"alice", "pack.git"}},
        {web + "/alice//x", RepoAddress{"alice", ""}},
        {"alice", std::nullopt},
        {web + "//pack", std::nullopt},
        {web + "/alice", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(forge->parse_repo_url(c.url), c.want);
    }
}

TEST(ParseRepoUrl, Gitlab) {
    const auto forge = make_forge(ForgeProvider::GitLab, platform::default_endpoints(), nullptr);
    const std::string web = platform::default_endpoints().gitlab_web;
    struct Case {
        std::string url;
        std::optional<RepoAddress> want;
    };
    // Anything from "/-/" on is cut off first. The last remaining segment is the name and all
    // before it the owner, so "a/b/c/pack" gives "a/b/c" and "pack". With only one segment left,
    // as in "/group/-/tree", there is no owner and so no result.
    const std::vector<Case> cases = {
        {web + "/group/sub/pack/-/tree/main/", RepoAddress{"group/sub", "pack"}},
        {"group/sub/pack.git", RepoAddress{"group/sub", "pack"}},
        {" " + web + "/alice/pack.git//", RepoAddress{"alice", "pack"}},
        {web + "/a/b/c/pack/-/raw/main/pack.toml", RepoAddress{"a/b/c", "pack"}},
        {"pack", std::nullopt},
        {web + "/pack", std::nullopt},
        {web + "/group/-/tree", std::nullopt},
        {"/pack", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(forge->parse_repo_url(c.url), c.want);
    }
}

TEST(ForgeAddresses, DerivedHostsKeepThePortAndAddressesAreVerbatim) {
    platform::Endpoints e = platform::default_endpoints();
    e.github_web = "http://127.0.0.1:4000";
    e.github_raw = "http://raw.fake.test:4001";
    e.gitlab_web = "http://localhost:4002";
    EXPECT_EQ(github_web_host(e), "127.0.0.1:4000");
    // The first label of the raw host is dropped and the port kept: "raw.fake.test:4001" becomes
    // "fake.test:4001". A numeric address and a host of just two labels, checked below, stay
    // whole, because cutting them would leave no usable host.
    EXPECT_EQ(github_raw_domain(e), "fake.test:4001");
    EXPECT_EQ(gitlab_web_host(e), "localhost:4002");
    e.github_raw = "http://127.0.0.1:4001";
    EXPECT_EQ(github_raw_domain(e), "127.0.0.1:4001");
    e.github_raw = "https://fake.test";
    EXPECT_EQ(github_raw_domain(e), "fake.test");
    EXPECT_EQ(github_raw_domain(platform::default_endpoints()), "githubusercontent.com");

    // Puts back the raw address changed by the checks above, before the forge that will build its
    // addresses from it is made.
    e.github_raw = "http://raw.fake.test:4001";
    const auto hub = make_forge(ForgeProvider::GitHub, e, nullptr);
    EXPECT_EQ(hub->parse_repo_url("http://127.0.0.1:4000/alice/pack"),
              (RepoAddress{"alice", "pack"}));
    EXPECT_EQ(hub->parse_repo_url("http://raw.fake.test:4001/alice/pack/main/pack.toml"),
              (RepoAddress{"alice", "pack"}));
    EXPECT_EQ(hub->raw_file_url("a", "b", "main", "x/pack.toml"),
              "http://raw.fake.test:4001/a/b/main/x/pack.toml");
    EXPECT_EQ(hub->clone_url("a", "b"), "http://127.0.0.1:4000/a/b.git");
    EXPECT_EQ(hub->web_url("a", "b"), "http://127.0.0.1:4000/a/b");
    const auto lab = make_forge(ForgeProvider::GitLab, e, nullptr);
    // GitLab serves raw files from its web host under "/-/raw/", so there is no separate raw
    // address as there is for GitHub.
    EXPECT_EQ(lab->raw_file_url("g/s", "b", "main", "pack.toml"),
              "http://localhost:4002/g/s/b/-/raw/main/pack.toml");
    EXPECT_EQ(lab->clone_url("g/s", "b"), "http://localhost:4002/g/s/b.git");
    EXPECT_EQ(lab->web_url("g/s", "b"), "http://localhost:4002/g/s/b");
    // The hosts expect these fixed user names when a token is given as the password for git over
    // HTTPS.
    EXPECT_EQ(hub->git_username(), "x-access-token");
    EXPECT_EQ(lab->git_username(), "oauth2");

    // Host detection is a substring test on the text as given; GitHub wins when both occur.
    EXPECT_EQ(forge_of_url(e, "see http://127.0.0.1:4000/x"), ForgeProvider::GitHub);
    // The GitLab host stands first in this text, so the result shows that the order of the checks
    // decides and not the position. The GitHub match comes from the raw domain, not the web host.
    EXPECT_EQ(forge_of_url(e, "mirror of localhost:4002 at fake.test:4001"), ForgeProvider::GitHub);
    EXPECT_EQ(forge_of_url(e, "localhost:4002/g/p"), ForgeProvider::GitLab);
    // The port is part of the compared host, so one digit of difference is enough for no match.
    EXPECT_EQ(forge_of_url(e, "localhost:4003/g/p"), std::nullopt);
    EXPECT_EQ(forge_of_url(platform::default_endpoints(), "https://codeberg.org/a/b"),
              std::nullopt);
}

TEST(ForgeProviderText, ParsedTrimmedAndCaseFree) {
    EXPECT_EQ(parse_forge_provider("GitHub"), ForgeProvider::GitHub);
    EXPECT_EQ(parse_forge_provider(" gitlab\t"), ForgeProvider::GitLab);
    EXPECT_EQ(parse_forge_provider("GITLAB"), ForgeProvider::GitLab);
    EXPECT_EQ(parse_forge_provider("bitbucket").error(), "unknown git provider: bitbucket");
    // The error quotes the input untrimmed, hence the two spaces after the colon. Trimming touches
    // only the ends, so the space inside "Git Hub" keeps it from matching.
    EXPECT_EQ(parse_forge_provider(" Git Hub ").error(), "unknown git provider:  Git Hub ");
    EXPECT_EQ(forge_key(ForgeProvider::GitLab), "gitlab");
    EXPECT_EQ(forge_display_name(ForgeProvider::GitHub), "GitHub");
    EXPECT_EQ(make_forge(ForgeProvider::GitLab, platform::default_endpoints(), nullptr)->kind(),
              ForgeProvider::GitLab);
}

}  // namespace
}  // namespace vexora
