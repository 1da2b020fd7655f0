#pragma once
// A fake git host on 127.0.0.1: bare repositories served over git smart HTTP by the real
// `git http-backend` (run as CGI), behind Basic authentication that accepts only the host's
// fixed user name with the test's token. One server plays both hosts, GitHub under "/github"
// and GitLab under "/gitlab", so a repository's clone address is
// "{base}/{host}/{owner}/{repo}.git". It also answers the hosts' REST calls (GitHub's under
// "/github-api", GitLab's under "/gitlab-api") and raw files of a branch (GitHub's under
// "/github-raw", GitLab's as "/gitlab/{namespace}/{repo}/-/raw/{branch}/{path}").

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "test_kit/local_server.hpp"

namespace e2e {

class FakeGitHost {
public:
    // Repositories live under `root`; `token` is the one password the host accepts.
    FakeGitHost(std::filesystem::path root, std::string token);
    ~FakeGitHost();

    bool start();
    void stop();

    std::string base() const { return server_.base(); }
    // "{base}/github" and "{base}/gitlab": the web and clone bases of the two hosts.
    std::string github_base() const { return base() + "/github"; }
    std::string gitlab_base() const { return base() + "/gitlab"; }
    std::string clone_url(const std::string& host, const std::string& owner,
                          const std::string& repo) const;
    // "x-access-token" for "github", "oauth2" for "gitlab".
    static std::string username(const std::string& host);

    // A bare repository with one initial commit (a README.md) on `branch`, as a host's
    // auto-init makes it. Returns its folder.
    std::filesystem::path create_repo(const std::string& host, const std::string& owner,
                                      const std::string& repo, const std::string& branch = "main");
    std::filesystem::path repo_path(const std::string& host, const std::string& owner,
                                    const std::string& repo) const;
    // Commits a file on the branch as another client of the host would.
    void commit_file(const std::string& host, const std::string& owner, const std::string& repo,
                     const std::string& branch, const std::string& path, const std::string& text);
    // A pre-receive hook that declines every push.
    void refuse_pushes(const std::string& host, const std::string& owner, const std::string& repo);

    // Every request for the repository is answered with a 302 to the same path on `target`.
    void redirect_repo(const std::string& host, const std::string& owner, const std::string& repo,
                       const std::string& target);

    // Runs git in a repository folder and answers its standard output (trailing newline cut);
    // throws when git fails.
    std::string git(const std::filesystem::path& repo, const std::vector<std::string>& args) const;
    // The same with the output exactly as git wrote it.
    std::string git_bytes(const std::filesystem::path& repo,
                          const std::vector<std::string>& args) const;

    // Requests seen for the git service: "GET /github/o/r.git/info/refs 401" and so on.
    std::vector<std::string> requests() const;

    // While held, the next info/refs requests wait until release().
    void hold_info_refs();
    bool wait_held(std::chrono::milliseconds timeout);
    void release();

    // The launcher's endpoints for this host: github_api, github_web, github_raw, gitlab_api,
    // gitlab_web.
    std::map<std::string, std::string> endpoints() const;
    // The account the token belongs to on a host ("octo" on GitHub, "tanuki" on GitLab).
    std::string login(const std::string& host) const;
    void set_login(const std::string& host, std::string login);

    // A REST call as the host saw it.
    struct RestCall {
        std::string method;
        std::string target;  // path and query as sent, escapes kept
        std::string auth;    // the Authorization (GitHub) or PRIVATE-TOKEN (GitLab) header
        std::string body;
    };
    std::vector<RestCall> rest_calls() const;

    // Tried before the built-in REST and raw routes: answers true when it took the request.
    // Set before start().
    std::function<bool(const httplib::Request&, httplib::Response&)> other_routes;

private:
    void answer(const httplib::Request& req, httplib::Response& res);
    void serve_git(const std::string& host, const std::string& path_info,
                   const httplib::Request& req, httplib::Response& res);
    void log(const httplib::Request& req, int status);
    bool serve_rest(const httplib::Request& req, httplib::Response& res);
    void serve_github_api(const std::string& path, const httplib::Request& req,
                          httplib::Response& res);
    void serve_gitlab_api(const std::string& path, const httplib::Request& req,
                          httplib::Response& res);
    bool serve_raw(const std::string& host, const std::string& owner, const std::string& repo,
                   const std::string& branch, const std::string& path, httplib::Response& res);
    std::string repo_json(const std::string& host, const std::string& owner,
                          const std::string& repo);

    std::filesystem::path root_;
    std::string token_;
    test_kit::LocalServer server_;
    mutable std::mutex mutex_;
    std::condition_variable held_changed_;
    std::vector<std::string> requests_;
    std::map<std::string, std::string> redirects_;  // path prefix -> target base
    std::map<std::string, std::string> logins_{{"github", "octo"}, {"gitlab", "tanuki"}};
    std::vector<RestCall> rest_calls_;
    bool hold_ = false;
    bool held_ = false;
};

}  // namespace e2e
