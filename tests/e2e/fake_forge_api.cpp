// The fake host's REST calls and raw files: what the launcher's GitHub and GitLab clients ask
// of a host, answered from the bare repositories on disk.
#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "e2e/fake_git_host.hpp"

namespace e2e {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// The API prefixes end without a slash, so cutting one off leaves a path that still begins with
// "/": "/github-api/user" becomes "/user", the form the handlers compare against. The raw prefix
// ends with a slash, so what remains starts directly with the owner.
constexpr std::string_view kGithubApi = "/github-api";
constexpr std::string_view kGithubRaw = "/github-raw/";
constexpr std::string_view kGitlabApi = "/gitlab-api";

void json_answer(httplib::Response& res, int status, const Json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

// Errors go into `ec` instead of being thrown: a folder that can't be opened counts as 0 bytes,
// and a failed step ends the walk with the total so far.
std::uint64_t folder_bytes(const fs::path& folder) {
    std::uint64_t total = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::end(it);
         it.increment(ec))
        if (it->is_regular_file(ec)) total += it->file_size(ec);
    return total;
}

// Empty pieces are kept, so "a//b" gives "a", "", "b", and an empty text gives one empty piece.
// The result therefore has at least one element, and a count of pieces is the count of separators
// plus one.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        auto at = text.find(sep, start);
        parts.push_back(text.substr(start, at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

}  // namespace

// These addresses must carry the same prefixes that serve_rest matches. The raw one is written
// without the trailing slash of kGithubRaw.
std::map<std::string, std::string> FakeGitHost::endpoints() const {
    return {{"github_api", base() + std::string(kGithubApi)},
            {"github_web", github_base()},
            {"github_raw", base() + "/github-raw"},
            {"gitlab_api", base() + std::string(kGitlabApi)},
            {"gitlab_web", gitlab_base()}};
}

// Throws std::out_of_range for a host that has no login set. It takes mutex_ itself, so the API
// handlers let go of their own lock before calling it.
std::string FakeGitHost::login(const std::string& host) const {
    std::lock_guard lock(mutex_);
    return logins_.at(host);
}

void FakeGitHost::set_login(const std::string& host, std::string login) {
    std::lock_guard lock(mutex_);
    logins_[host] = std::move(login);
}

// Returns a copy made under the lock, so a test can read it while requests are still being
// recorded.
std::vector<FakeGitHost::RestCall> FakeGitHost::rest_calls() const {
    std::lock_guard lock(mutex_);
    return rest_calls_;
}

// Builds the host's own repository shape as already serialized text. A repository without commits
// still has a branch name in HEAD, but the log lookup fails there, so the date stays empty and its
// field is left out below.
std::string FakeGitHost::repo_json(const std::string& host, const std::string& owner,
                                   const std::string& repo) {
    const fs::path bare = repo_path(host, owner, repo);
    std::string branch = "main";
    try {
        branch = git(bare, {"symbolic-ref", "--short", "HEAD"});
    } catch (const std::exception&) {
    }
    std::string pushed;
    try {
        pushed = git(bare, {"log", "-1", "--format=%cI", branch});
    } catch (const std::exception&) {
    }
    const std::string web = fmt::format("{}/{}/{}/{}", base(), host, owner, repo);
    Json j;
    if (host == "github") {
        // GitHub's size is in whole kilobytes while GitLab's repository_size below is in bytes:
        // 3000 bytes on disk show as 2 here and 3000 there.
        j = {{"name", repo},
             {"owner", {{"login", owner}}},
             {"html_url", web},
             {"default_branch", branch},
             {"size", folder_bytes(bare) / 1024},
             {"private", false},
             {"stargazers_count", 0},
             {"forks_count", 0}};
        if (!pushed.empty()) j["pushed_at"] = pushed;
    } else {
        j = {{"id", 1},
             {"path_with_namespace", owner + "/" + repo},
             {"web_url", web},
             {"default_branch", branch},
             {"visibility", "public"},
             {"star_count", 0},
             {"forks_count", 0},
             {"statistics", {{"repository_size", folder_bytes(bare)}}}};
        if (!pushed.empty()) j["last_activity_at"] = pushed;
    }
    return j.dump();
}

// True means the request was answered, even if with an error status; false leaves both `res` and
// the log untouched for the caller. Each branch logs after serving, because the status is only
// known then.
bool FakeGitHost::serve_rest(const httplib::Request& req, httplib::Response& res) {
    const std::string& path = req.path;
    if (path.starts_with(kGithubApi)) {
        serve_github_api(path.substr(kGithubApi.size()), req, res);
        log(req, res.status);
        return true;
    }
    if (path.starts_with(kGitlabApi)) {
        serve_gitlab_api(path.substr(kGitlabApi.size()), req, res);
        log(req, res.status);
        return true;
    }
    if (path.starts_with(kGithubRaw)) {
        // /github-raw/{owner}/{repo}/{branch}/{path}
        auto parts = split(path.substr(kGithubRaw.size()), '/');
        if (parts.size() < 4) return false;
        std::string file = parts[3];
        // The split also cut the file path, so it is joined again: "o/r/main/mods/a.toml" gives
        // the branch "main" and the file "mods/a.toml". The branch takes exactly one segment.
        for (std::size_t i = 4; i < parts.size(); ++i) file += "/" + parts[i];
        serve_raw("github", parts[0], parts[1], parts[2], file, res);
        log(req, res.status);
        return true;
    }
    if (path.starts_with("/gitlab/")) {
        // /gitlab/{namespace}/{repo}/-/raw/{branch}/{path}
        const std::string rest = path.substr(8);
        const auto cut = rest.find("/-/raw/");
        if (cut == std::string::npos) return false;
        const std::string project = rest.substr(0, cut);
        // The last slash separates the repository, since a GitLab namespace may hold subgroups:
        // "a/b/repo" is the namespace "a/b" and the repository "repo".
        const auto slash = project.rfind('/');
        if (slash == std::string::npos) return false;
        const std::string tail = rest.substr(cut + 7);
        const auto branch_end = tail.find('/');
        if (branch_end == std::string::npos) return false;
        serve_raw("gitlab", project.substr(0, slash), project.substr(slash + 1),
                  tail.substr(0, branch_end), tail.substr(branch_end + 1), res);
        log(req, res.status);
        return true;
    }
    return false;
}

// Reads the committed blob at the tip of `branch` straight from the bare repository. A missing
// repository, branch or file all end in the same 404, which also replaces the 200 set before git
// ran.
bool FakeGitHost::serve_raw(const std::string& host, const std::string& owner,
                            const std::string& repo, const std::string& branch,
                            const std::string& path, httplib::Response& res) {
    const fs::path bare = repo_path(host, owner, repo);
    try {
        if (!fs::exists(bare)) throw std::runtime_error("no repository");
        res.status = 200;
        res.set_content(git_bytes(bare, {"cat-file", "blob", branch + ":" + path}), "text/plain");
        return true;
    } catch (const std::exception&) {
        res.status = 404;
        res.set_content("404: Not Found", "text/plain");
        return false;
    }
}

void FakeGitHost::serve_github_api(const std::string& path, const httplib::Request& req,
                                   httplib::Response& res) {
    const std::string auth = req.get_header_value("Authorization");
    {
        std::lock_guard lock(mutex_);
        // Recorded before the token check, so rest_calls() also shows refused requests.
        // `req.target` keeps the prefix and query that `path` has lost.
        rest_calls_.push_back({req.method, req.target, auth, req.body});
    }
    if (auth != "Bearer " + token_) return json_answer(res, 401, {{"message", "Bad credentials"}});
    const std::string user = login("github");
    if (req.method == "GET" && path == "/user")
        return json_answer(res, 200, {{"login", user}, {"id", 1}});
    if (req.method == "POST" && path == "/user/repos") {
        // With exceptions turned off, malformed JSON yields a discarded value, which is_object()
        // rejects, so it gets the same 422 as a missing name.
        Json body = Json::parse(req.body, nullptr, false);
        if (!body.is_object() || !body.contains("name") || !body["name"].is_string())
            return json_answer(res, 422, {{"message", "Validation Failed"}});
        const std::string name = body["name"];
        if (fs::exists(repo_path("github", user, name)))
            return json_answer(res, 422, {{"message", "name already exists on this account"}});
        create_repo("github", user, name);
        res.status = 201;
        // repo_json returns finished text, so it is set directly; passing it through json_answer
        // would quote it as a JSON string.
        res.set_content(repo_json("github", user, name), "application/json");
        return;
    }
    if (req.method == "GET" && path.starts_with("/repos/")) {
        auto parts = split(path.substr(7), '/');
        // Exactly owner and name: "/repos/o/r" matches, while a longer path such as
        // "/repos/o/r/contents" falls through to the 404.
        if (parts.size() == 2 && fs::exists(repo_path("github", parts[0], parts[1]))) {
            res.status = 200;
            res.set_content(repo_json("github", parts[0], parts[1]), "application/json");
            return;
        }
    }
    json_answer(res, 404, {{"message", "Not Found"}});
}

void FakeGitHost::serve_gitlab_api(const std::string& path, const httplib::Request& req,
                                   httplib::Response& res) {
    const std::string auth = req.get_header_value("PRIVATE-TOKEN");
    {
        std::lock_guard lock(mutex_);
        rest_calls_.push_back({req.method, req.target, auth, req.body});
    }
    // GitLab's header carries the bare token, without the "Bearer " that the GitHub side expects.
    if (auth != token_) return json_answer(res, 401, {{"message", "401 Unauthorized"}});
    const std::string user = login("gitlab");
    if (req.method == "GET" && path == "/user")
        return json_answer(res, 200, {{"username", user}, {"id", 2}});
    if (req.method == "POST" && path == "/projects") {
        Json body = Json::parse(req.body, nullptr, false);
        if (!body.is_object() || !body.contains("path") || !body["path"].is_string())
            return json_answer(res, 400, {{"message", "path is missing"}});
        const std::string name = body["path"];
        // A taken name is a 400 here, not GitHub's 422, and its message is an object keyed by the
        // field instead of plain text.
        if (fs::exists(repo_path("gitlab", user, name)))
            return json_answer(res, 400, {{"message", {{"path", {"has already been taken"}}}}});
        create_repo("gitlab", user, name);
        res.status = 201;
        res.set_content(repo_json("gitlab", user, name), "application/json");
        return;
    }
    if (req.method == "GET" && path.starts_with("/projects/")) {
        // The project id is the namespace and name with "/" escaped; the path arrives decoded.
        const std::string project = path.substr(10);
        const auto slash = project.rfind('/');
        // The slash test must come first, as the cuts after it need a valid position. A numeric id
        // such as "/projects/1" has no slash and gets the 404.
        if (slash != std::string::npos &&
            fs::exists(repo_path("gitlab", project.substr(0, slash), project.substr(slash + 1)))) {
            res.status = 200;
            res.set_content(
                repo_json("gitlab", project.substr(0, slash), project.substr(slash + 1)),
                "application/json");
            return;
        }
    }
    json_answer(res, 404, {{"message", "404 Project Not Found"}});
}

}  // namespace e2e
