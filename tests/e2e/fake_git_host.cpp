#include "e2e/fake_git_host.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/base64.hpp"
#include "platform/process.hpp"

namespace e2e {

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void spill(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A scratch file name unique within the process, under the host's root.
fs::path scratch(const fs::path& root, const std::string& what) {
    static std::atomic<unsigned> counter{0};
    return root / ".scratch" / fmt::format("{}-{}-{}", what, ::getpid(), counter++);
}

struct Run {
    int code = -1;
    std::string out;
    std::string err;
};

// Git with nothing of the user's configuration or environment.
Run run_git(const fs::path& root, const std::vector<std::string>& args,
            std::vector<std::pair<std::string, std::string>> env = {},
            const std::string* input = nullptr) {
    fs::create_directories(root / ".scratch");
    fs::path in = scratch(root, "in"), out = scratch(root, "out"), err = scratch(root, "err");
    spill(in, input ? *input : std::string());
    platform::SpawnOptions options;
    options.env_drop_prefixes = {"GIT_"};
    options.env_set = {{"HOME", root.string()},
                       {"XDG_CONFIG_HOME", (root / ".config").string()},
                       {"GIT_CONFIG_NOSYSTEM", "1"},
                       {"GIT_AUTHOR_NAME", "Fake Host"},
                       {"GIT_AUTHOR_EMAIL", "host@fake.invalid"},
                       {"GIT_COMMITTER_NAME", "Fake Host"},
                       {"GIT_COMMITTER_EMAIL", "host@fake.invalid"}};
    for (auto& pair : env) options.env_set.push_back(std::move(pair));
    options.stdin_ = platform::Stdio::truncate_to(in);
    options.stdout_ = platform::Stdio::truncate_to(out);
    options.stderr_ = platform::Stdio::truncate_to(err);
    std::vector<std::string> argv{"git"};
    argv.insert(argv.end(), args.begin(), args.end());
    Run run;
    auto child = platform::spawn(argv, options);
    if (child) {
        auto code = child->wait();
        run.code = code ? *code : -1;
    } else {
        run.err = child.error();
    }
    run.out = slurp(out);
    run.err += slurp(err);
    std::error_code ignored;
    for (const auto& file : {in, out, err}) fs::remove(file, ignored);
    return run;
}

Run checked(Run run, const std::vector<std::string>& args) {
    if (run.code != 0) {
        std::string line;
        for (const auto& arg : args) line += " " + arg;
        throw std::runtime_error(fmt::format("git{} failed: {}", line, run.err));
    }
    return run;
}

}  // namespace

FakeGitHost::FakeGitHost(fs::path root, std::string token)
    : root_(std::move(root)), token_(std::move(token)) {
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        answer(req, res);
    };
    server_.http.Get(".*", handler);
    server_.http.Post(".*", handler);
    server_.http.Put(".*", handler);
    server_.http.Delete(".*", handler);
}

FakeGitHost::~FakeGitHost() { stop(); }

bool FakeGitHost::start() { return server_.start(); }

void FakeGitHost::stop() {
    release();
    server_.stop();
}

std::string FakeGitHost::username(const std::string& host) {
    return host == "gitlab" ? "oauth2" : "x-access-token";
}

std::string FakeGitHost::clone_url(const std::string& host, const std::string& owner,
                                   const std::string& repo) const {
    return fmt::format("{}/{}/{}/{}.git", base(), host, owner, repo);
}

fs::path FakeGitHost::repo_path(const std::string& host, const std::string& owner,
                                const std::string& repo) const {
    return root_ / host / owner / (repo + ".git");
}

std::string FakeGitHost::git_bytes(const fs::path& repo,
                                   const std::vector<std::string>& args) const {
    std::vector<std::string> full{"-C", repo.string()};
    full.insert(full.end(), args.begin(), args.end());
    return checked(run_git(root_, full), full).out;
}

std::string FakeGitHost::git(const fs::path& repo, const std::vector<std::string>& args) const {
    auto out = git_bytes(repo, args);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

fs::path FakeGitHost::create_repo(const std::string& host, const std::string& owner,
                                  const std::string& repo, const std::string& branch) {
    fs::path bare = repo_path(host, owner, repo);
    fs::create_directories(bare.parent_path());
    checked(run_git(root_, {"init", "-q", "--bare", "-b", branch, bare.string()}), {"init"});
    fs::path work = scratch(root_, "init");
    checked(run_git(root_, {"init", "-q", "-b", branch, work.string()}), {"init"});
    spill(work / "README.md", "# " + repo + "\n");
    git(work, {"add", "README.md"});
    git(work, {"commit", "-q", "-m", "Initial commit"});
    git(work, {"push", "-q", bare.string(), branch});
    fs::remove_all(work);
    return bare;
}

void FakeGitHost::commit_file(const std::string& host, const std::string& owner,
                              const std::string& repo, const std::string& branch,
                              const std::string& path, const std::string& text) {
    fs::path bare = repo_path(host, owner, repo);
    fs::path work = scratch(root_, "edit");
    checked(run_git(root_, {"clone", "-q", "-b", branch, bare.string(), work.string()}), {"clone"});
    fs::create_directories((work / path).parent_path());
    spill(work / path, text);
    git(work, {"add", path});
    git(work, {"commit", "-q", "-m", "Edit on the host"});
    git(work, {"push", "-q", "origin", branch});
    fs::remove_all(work);
}

void FakeGitHost::refuse_pushes(const std::string& host, const std::string& owner,
                                const std::string& repo) {
    fs::path hook = repo_path(host, owner, repo) / "hooks" / "pre-receive";
    fs::create_directories(hook.parent_path());
    spill(hook, "#!/bin/sh\necho 'branch is protected' >&2\nexit 1\n");
    fs::permissions(hook, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

void FakeGitHost::redirect_repo(const std::string& host, const std::string& owner,
                                const std::string& repo, const std::string& target) {
    std::lock_guard lock(mutex_);
    redirects_[fmt::format("/{}/{}/{}.git/", host, owner, repo)] = target;
}

std::vector<std::string> FakeGitHost::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void FakeGitHost::hold_info_refs() {
    std::lock_guard lock(mutex_);
    hold_ = true;
    held_ = false;
}

bool FakeGitHost::wait_held(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return held_changed_.wait_for(lock, timeout, [this] { return held_; });
}

void FakeGitHost::release() {
    std::lock_guard lock(mutex_);
    hold_ = false;
    held_changed_.notify_all();
}

void FakeGitHost::log(const httplib::Request& req, int status) {
    std::lock_guard lock(mutex_);
    requests_.push_back(fmt::format("{} {} {}", req.method, req.path, status));
}

void FakeGitHost::answer(const httplib::Request& req, httplib::Response& res) {
    {
        std::unique_lock lock(mutex_);
        for (const auto& [prefix, target] : redirects_) {
            if (!req.path.starts_with(prefix)) continue;
            std::string query;
            for (const auto& [key, value] : req.params)
                query += (query.empty() ? "?" : "&") + key + "=" + value;
            res.set_redirect(target + req.path + query, 302);
            lock.unlock();
            log(req, res.status);
            return;
        }
    }
    // Git paths: /{host}/{owner}/{repo}.git/{service path}.
    for (std::string host : {"github", "gitlab"}) {
        std::string prefix = "/" + host + "/";
        if (!req.path.starts_with(prefix)) continue;
        auto rest = req.path.substr(host.size() + 1);
        auto dot_git = rest.find(".git/");
        if (dot_git == std::string::npos) break;
        serve_git(host, rest, req, res);
        return;
    }
    if (other_routes && other_routes(req, res)) return;
    if (serve_rest(req, res)) return;
    res.status = 404;
    res.set_content("not found", "text/plain");
}

void FakeGitHost::serve_git(const std::string& host, const std::string& path_info,
                            const httplib::Request& req, httplib::Response& res) {
    if (path_info.ends_with("/info/refs")) {
        std::unique_lock lock(mutex_);
        if (hold_) {
            held_ = true;
            held_changed_.notify_all();
            held_changed_.wait(lock, [this] { return !hold_; });
        }
    }

    std::string expected = username(host) + ":" + token_;
    std::string auth = req.get_header_value("Authorization");
    std::optional<std::string> given;
    if (auth.starts_with("Basic ")) given = platform::decode_base64(auth.substr(6));
    if (!given || *given != expected) {
        res.status = 401;
        res.set_header("WWW-Authenticate", "Basic realm=\"fake git host\"");
        res.set_content("authentication required", "text/plain");
        log(req, res.status);
        return;
    }

    std::string query;
    for (const auto& [key, value] : req.params)
        query += (query.empty() ? "" : "&") + key + "=" + value;
    auto run = run_git(root_, {"http-backend"},
                       {{"GIT_PROJECT_ROOT", (root_ / host).string()},
                        {"GIT_HTTP_EXPORT_ALL", "1"},
                        {"PATH_INFO", path_info},
                        {"QUERY_STRING", query},
                        {"REQUEST_METHOD", req.method},
                        {"CONTENT_TYPE", req.get_header_value("Content-Type")},
                        {"CONTENT_LENGTH", std::to_string(req.body.size())},
                        {"REMOTE_USER", username(host)},
                        {"REMOTE_ADDR", "127.0.0.1"}},
                       &req.body);
    // A CGI answer: header lines, an empty line, the body.
    auto split = run.out.find("\r\n\r\n");
    std::size_t gap = 4;
    if (split == std::string::npos) {
        split = run.out.find("\n\n");
        gap = 2;
    }
    if (run.code != 0 || split == std::string::npos) {
        res.status = 500;
        res.set_content(run.err, "text/plain");
        log(req, res.status);
        return;
    }
    std::istringstream head(run.out.substr(0, split));
    std::string content_type = "application/octet-stream";
    res.status = 200;
    for (std::string line; std::getline(head, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = line.substr(0, colon);
        std::string value = line.substr(colon + 1);
        while (value.starts_with(' ')) value.erase(0, 1);
        if (name == "Status")
            res.status = std::stoi(value);
        else if (name == "Content-Type")
            content_type = value;
        else if (name != "Content-Length")
            res.set_header(name, value);
    }
    res.set_content(run.out.substr(split + gap), content_type);
    log(req, res.status);
}

}  // namespace e2e
