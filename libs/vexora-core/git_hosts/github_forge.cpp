#include "vexora-core/git_hosts/github_forge.hpp"

#include <fmt/format.h>

#include <tuple>

#include "json/codec.hpp"
#include "json/value.hpp"
#include "json/writer.hpp"
#include "platform/http_status.hpp"
#include "platform/unicode_space.hpp"
#include "vexora-core/git_hosts/forge_http.hpp"

namespace vexora::github_answer {

struct Owner {
    std::string login;
};
struct User {
    std::string login;
};
struct Repo {
    std::string name;
    std::string html_url;
    std::string default_branch = "main";
    Owner owner;
};

}  // namespace vexora::github_answer

template <>
struct json::Record<vexora::github_answer::Owner> {
    using T = vexora::github_answer::Owner;
    static constexpr std::string_view name = "GhOwner";
    static constexpr auto fields = std::tuple{field("login", &T::login, Presence::Required)};
};

template <>
struct json::Record<vexora::github_answer::User> {
    using T = vexora::github_answer::User;
    static constexpr std::string_view name = "GhUser";
    static constexpr auto fields = std::tuple{field("login", &T::login, Presence::Required)};
};

template <>
struct json::Record<vexora::github_answer::Repo> {
    using T = vexora::github_answer::Repo;
    static constexpr std::string_view name = "GhRepo";
    static constexpr auto fields = std::tuple{
        field("name", &T::name, Presence::Required),
        field("html_url", &T::html_url, Presence::Required),
        field("default_branch", &T::default_branch),
        field("owner", &T::owner, Presence::Required),
    };
};

namespace vexora {

namespace {

constexpr std::string_view kResponse = "github response";


platform::HttpRequest github_request(std::string_view token, std::string url) {
    platform::HttpRequest request;
    request.url = std::move(url);
    request.headers = {
        {"Authorization", "Bearer " + std::string(token)},
        {"User-Agent", "VexoraLauncher"},
        {"Accept", "application/vnd.github+json"},
        {"X-GitHub-Api-Version", "2022-11-28"},
    };
    return request;
}

// A non-2xx answer as "GitHub {status}: {message}": the JSON "message" string, or the whole body.
CoreError status_error(const platform::HttpResponse& response) {
    std::string message = response.body;
    if (auto value = json::parse_value(response.body); value && value->kind() == json::Value::Kind::Object) {
        const json::Value* member = value->find("message");
        if (member != nullptr && member->kind() == json::Value::Kind::String) message = member->as_string();
    }
    return CoreError::remote(fmt::format("GitHub {}: {}", platform::status_text(response.status), message));
}

CoreResult<std::string> successful_body(const platform::HttpClient* http, platform::HttpRequest request) {
    auto response = forge_request(http, std::move(request));
    if (!response) return std::unexpected(std::move(response.error()));
    if (!platform::is_success_status(response->status)) return std::unexpected(status_error(*response));
    return std::move(response->body);
}

template <class T>
CoreResult<T> read_answer(const platform::HttpClient* http, platform::HttpRequest request) {
    auto body = successful_body(http, std::move(request));
    if (!body) return std::unexpected(std::move(body.error()));
    if constexpr (std::is_same_v<T, json::Value>) {
        auto value = json::parse_value(*body);
        if (!value) return std::unexpected(CoreError::serialization(std::string(kResponse), value.error()));
        return std::move(*value);
    } else {
        auto record = json::read_text<T>(*body);
        if (!record) return std::unexpected(CoreError::serialization(std::string(kResponse), record.error()));
        return std::move(*record);
    }
}

const json::Value* member_of(const json::Value& object, std::string_view key, json::Value::Kind kind) {
    const json::Value* member = object.find(key);
    return member != nullptr && member->kind() == kind ? member : nullptr;
}

std::uint64_t count_member(const json::Value& object, std::string_view key) {
    const json::Value* member = member_of(object, key, json::Value::Kind::Unsigned);
    return member != nullptr ? member->as_unsigned() : 0;
}

std::vector<std::string_view> split_slash(std::string_view text) {
    std::vector<std::string_view> parts;
    while (true) {
        const auto slash = text.find('/');
        parts.push_back(text.substr(0, slash));
        if (slash == std::string_view::npos) return parts;
        text.remove_prefix(slash + 1);
    }
}

}  // namespace

GitHubForge::GitHubForge(platform::Endpoints endpoints, std::shared_ptr<const platform::HttpClient> http)
    : endpoints_(std::move(endpoints)), http_(std::move(http)) {}

CoreResult<std::string> GitHubForge::current_user(std::string_view token) const {
    auto user = read_answer<github_answer::User>(
        http_.get(), github_request(token, endpoints_.github_api + "/user"));
    if (!user) return std::unexpected(std::move(user.error()));
    return std::move(user->login);
}

CoreResult<bool> GitHubForge::repo_exists(std::string_view token, std::string_view owner,
                                          std::string_view repo) const {
    auto response = forge_request(
        http_.get(), github_request(token, fmt::format("{}/repos/{}/{}", endpoints_.github_api, owner, repo)));
    if (!response) return std::unexpected(std::move(response.error()));
    if (response->status == 200) return true;
    if (response->status == 404) return false;
    return std::unexpected(CoreError::remote(fmt::format("GitHub {} checking repo", response->status)));
}

CoreResult<CreatedRepo> GitHubForge::create_repo(std::string_view token, std::string_view name,
                                                 std::string_view description) const {
    platform::HttpRequest request = github_request(token, endpoints_.github_api + "/user/repos");
    request.method = "POST";
    request.headers.push_back({"Content-Type", "application/json"});
    {
        json::Writer w(request.body, json::Layout::Compact);
        w.begin_object();
        w.key("name");
        w.string(name);
        w.key("description");
        w.string(description);
        w.key("private");
        w.boolean(false);
        w.key("auto_init");
        w.boolean(true);
        w.key("has_issues");
        w.boolean(false);
        w.key("has_wiki");
        w.boolean(false);
        w.key("has_projects");
        w.boolean(false);
        w.end_object();
    }
    auto repo = read_answer<github_answer::Repo>(http_.get(), std::move(request));
    if (!repo) return std::unexpected(std::move(repo.error()));
    return CreatedRepo{.owner = std::move(repo->owner.login),
                       .name = std::move(repo->name),
                       .web_url = std::move(repo->html_url),
                       .default_branch = std::move(repo->default_branch)};
}

CoreResult<ForgeRepoInfo> GitHubForge::repo_info(std::string_view token, std::string_view owner,
                                                 std::string_view repo) const {
    auto value = read_answer<json::Value>(
        http_.get(), github_request(token, fmt::format("{}/repos/{}/{}", endpoints_.github_api, owner, repo)));
    if (!value) return std::unexpected(std::move(value.error()));
    ForgeRepoInfo info;
    if (value->kind() != json::Value::Kind::Object) return info;
    using Kind = json::Value::Kind;
    info.size_kb = count_member(*value, "size");
    if (const auto* pushed = member_of(*value, "pushed_at", Kind::String)) info.pushed_at = pushed->as_string();
    if (const auto* url = member_of(*value, "html_url", Kind::String)) info.html_url = url->as_string();
    if (const auto* branch = member_of(*value, "default_branch", Kind::String)) info.default_branch = branch->as_string();
    if (const auto* priv = member_of(*value, "private", Kind::Bool)) info.private_repo = priv->as_bool();
    info.stargazers = count_member(*value, "stargazers_count");
    info.forks = count_member(*value, "forks_count");
    return info;
}

CoreResult<std::string> GitHubForge::get_repo(std::string_view token, std::string_view owner,
                                              std::string_view repo) const {
    auto answer = read_answer<github_answer::Repo>(
        http_.get(), github_request(token, fmt::format("{}/repos/{}/{}", endpoints_.github_api, owner, repo)));
    if (!answer) return std::unexpected(std::move(answer.error()));
    return std::move(answer->default_branch);
}

std::string GitHubForge::raw_file_url(std::string_view owner, std::string_view repo, std::string_view branch,
                                      std::string_view path) const {
    return fmt::format("{}/{}/{}/{}/{}", endpoints_.github_raw, owner, repo, branch, path);
}

std::string GitHubForge::web_url(std::string_view owner, std::string_view repo) const {
    return fmt::format("{}/{}/{}", endpoints_.github_web, owner, repo);
}

std::string GitHubForge::clone_url(std::string_view owner, std::string_view repo) const {
    return fmt::format("{}/{}/{}.git", endpoints_.github_web, owner, repo);
}

std::optional<RepoAddress> GitHubForge::parse_repo_url(std::string_view url) const {
    std::string_view text = platform::trim_unicode_space(url);
    while (text.ends_with('/')) text.remove_suffix(1);
    if (text.ends_with(".git")) text.remove_suffix(4);
    for (const std::string& host : {github_web_host(endpoints_), github_raw_domain(endpoints_)}) {
        const std::string marker = host + "/";
        if (const auto at = text.find(marker); at != std::string_view::npos) {
            text = text.substr(at + marker.size());
            break;
        }
    }
    const auto parts = split_slash(text);
    if (parts.size() < 2 || parts[0].empty()) return std::nullopt;
    return RepoAddress{std::string(parts[0]), std::string(parts[1])};
}

bool GitHubForge::matches_host(std::string_view url) const {
    return url.find(github_web_host(endpoints_)) != std::string_view::npos ||
           url.find(github_raw_domain(endpoints_)) != std::string_view::npos;
}

}  // namespace vexora
