#include "vexora-core/git_hosts/gitlab_forge.hpp"

#include <fmt/format.h>

#include "json/value.hpp"
#include "json/writer.hpp"
#include "platform/http_status.hpp"
#include "platform/unicode_space.hpp"
#include "vexora-core/git_hosts/forge_http.hpp"

namespace vexora {

namespace {

using Kind = json::Value::Kind;


platform::HttpRequest gitlab_request(std::string_view token, std::string url) {
    platform::HttpRequest request;
    request.url = std::move(url);
    request.headers = {
        {"PRIVATE-TOKEN", std::string(token)},
        {"User-Agent", "VexoraLauncher"},
        {"Accept", "application/json"},
    };
    return request;
}

// The project id: the full path with every "/" written as "%2F", nothing else escaped.
std::string project_id(std::string_view owner, std::string_view repo) {
    std::string id;
    for (const char c : fmt::format("{}/{}", owner, repo)) {
        if (c == '/') {
            id += "%2F";
        } else {
            id += c;
        }
    }
    return id;
}

// A non-2xx answer as "GitLab {status}: {message}", the "message" or else "error" member
// written as compact JSON, or the whole body.
CoreError status_error(const platform::HttpResponse& response) {
    std::string message = response.body;
    if (auto value = json::parse_value(response.body); value && value->kind() == Kind::Object) {
        const json::Value* member = value->find("message");
        if (member == nullptr) member = value->find("error");
        if (member != nullptr) message = json::to_compact(*member);
    }
    return CoreError::remote(fmt::format("GitLab {}: {}", platform::status_text(response.status), message));
}

CoreResult<json::Value> read_answer(const platform::HttpClient* http, platform::HttpRequest request) {
    auto response = forge_request(http, std::move(request));
    if (!response) return std::unexpected(std::move(response.error()));
    if (!platform::is_success_status(response->status)) return std::unexpected(status_error(*response));
    auto value = json::parse_value(response->body);
    if (!value) return std::unexpected(CoreError::serialization("gitlab response", value.error()));
    return std::move(*value);
}

const json::Value* member_of(const json::Value& object, std::string_view key, Kind kind) {
    if (object.kind() != Kind::Object) return nullptr;
    const json::Value* member = object.find(key);
    return member != nullptr && member->kind() == kind ? member : nullptr;
}

std::string string_member(const json::Value& object, std::string_view key) {
    const json::Value* member = member_of(object, key, Kind::String);
    return member != nullptr ? member->as_string() : std::string();
}

// The default branch where an empty one means "main".
std::string branch_or_main(const json::Value& object) {
    std::string branch = string_member(object, "default_branch");
    return branch.empty() ? "main" : branch;
}

}  // namespace

GitLabForge::GitLabForge(platform::Endpoints endpoints, std::shared_ptr<const platform::HttpClient> http)
    : endpoints_(std::move(endpoints)), http_(std::move(http)) {}

CoreResult<std::string> GitLabForge::current_user(std::string_view token) const {
    auto value = read_answer(http_.get(), gitlab_request(token, endpoints_.gitlab_api + "/user"));
    if (!value) return std::unexpected(std::move(value.error()));
    const json::Value* name = member_of(*value, "username", Kind::String);
    if (name == nullptr) return std::unexpected(CoreError::remote("GitLab: token has no username"));
    return name->as_string();
}

CoreResult<bool> GitLabForge::repo_exists(std::string_view token, std::string_view owner,
                                          std::string_view repo) const {
    auto response = forge_request(
        http_.get(),
        gitlab_request(token, fmt::format("{}/projects/{}", endpoints_.gitlab_api, project_id(owner, repo))));
    if (!response) return std::unexpected(std::move(response.error()));
    if (response->status == 200) return true;
    if (response->status == 404) return false;
    return std::unexpected(CoreError::remote(fmt::format("GitLab {} checking repo", response->status)));
}

CoreResult<CreatedRepo> GitLabForge::create_repo(std::string_view token, std::string_view name,
                                                 std::string_view description) const {
    platform::HttpRequest request = gitlab_request(token, endpoints_.gitlab_api + "/projects");
    request.method = "POST";
    request.headers.push_back({"Content-Type", "application/json"});
    {
        json::Writer w(request.body, json::Layout::Compact);
        w.begin_object();
        w.key("name");
        w.string(name);
        w.key("path");
        w.string(name);
        w.key("description");
        w.string(description);
        w.key("visibility");
        w.string("public");
        w.key("initialize_with_readme");
        w.boolean(true);
        w.end_object();
    }
    auto value = read_answer(http_.get(), std::move(request));
    if (!value) return std::unexpected(std::move(value.error()));
    const std::string path = string_member(*value, "path_with_namespace");
    CreatedRepo created;
    if (const auto slash = path.find('/'); slash != std::string::npos) {
        created.owner = path.substr(0, slash);
        created.name = path.substr(slash + 1);
    } else {
        created.name = path;
    }
    if (created.name.empty()) created.name = std::string(name);
    created.web_url = string_member(*value, "web_url");
    created.default_branch = branch_or_main(*value);
    return created;
}

CoreResult<ForgeRepoInfo> GitLabForge::repo_info(std::string_view token, std::string_view owner,
                                                 std::string_view repo) const {
    auto value = read_answer(
        http_.get(), gitlab_request(token, fmt::format("{}/projects/{}?statistics=true", endpoints_.gitlab_api,
                                                       project_id(owner, repo))));
    if (!value) return std::unexpected(std::move(value.error()));
    ForgeRepoInfo info;
    if (value->kind() != Kind::Object) return info;
    if (const auto* statistics = member_of(*value, "statistics", Kind::Object)) {
        if (const auto* size = member_of(*statistics, "repository_size", Kind::Unsigned)) {
            info.size_kb = size->as_unsigned() / 1024;
        }
    }
    if (const auto* activity = member_of(*value, "last_activity_at", Kind::String)) {
        info.pushed_at = activity->as_string();
    }
    info.html_url = string_member(*value, "web_url");
    if (const auto* branch = member_of(*value, "default_branch", Kind::String)) {
        info.default_branch = branch->as_string();
    }
    if (const auto* visibility = member_of(*value, "visibility", Kind::String)) {
        info.private_repo = visibility->as_string() != "public";
    }
    if (const auto* stars = member_of(*value, "star_count", Kind::Unsigned)) info.stargazers = stars->as_unsigned();
    if (const auto* forks = member_of(*value, "forks_count", Kind::Unsigned)) info.forks = forks->as_unsigned();
    return info;
}

CoreResult<std::string> GitLabForge::get_repo(std::string_view token, std::string_view owner,
                                              std::string_view repo) const {
    auto value = read_answer(
        http_.get(),
        gitlab_request(token, fmt::format("{}/projects/{}", endpoints_.gitlab_api, project_id(owner, repo))));
    if (!value) return std::unexpected(std::move(value.error()));
    return branch_or_main(*value);
}

std::string GitLabForge::raw_file_url(std::string_view owner, std::string_view repo, std::string_view branch,
                                      std::string_view path) const {
    return fmt::format("{}/{}/{}/-/raw/{}/{}", endpoints_.gitlab_web, owner, repo, branch, path);
}

std::string GitLabForge::web_url(std::string_view owner, std::string_view repo) const {
    return fmt::format("{}/{}/{}", endpoints_.gitlab_web, owner, repo);
}

std::string GitLabForge::clone_url(std::string_view owner, std::string_view repo) const {
    return fmt::format("{}/{}/{}.git", endpoints_.gitlab_web, owner, repo);
}

std::optional<RepoAddress> GitLabForge::parse_repo_url(std::string_view url) const {
    std::string_view text = platform::trim_unicode_space(url);
    while (text.ends_with('/')) text.remove_suffix(1);
    const std::string marker = gitlab_web_host(endpoints_) + "/";
    if (const auto at = text.find(marker); at != std::string_view::npos) text = text.substr(at + marker.size());
    if (const auto cut = text.find("/-/"); cut != std::string_view::npos) text = text.substr(0, cut);
    if (text.ends_with(".git")) text.remove_suffix(4);
    const auto last = text.rfind('/');
    if (last == std::string_view::npos) return std::nullopt;
    const std::string_view owner = text.substr(0, last);
    const std::string_view repo = text.substr(last + 1);
    if (owner.empty() || repo.empty()) return std::nullopt;
    return RepoAddress{std::string(owner), std::string(repo)};
}

bool GitLabForge::matches_host(std::string_view url) const {
    return url.find(gitlab_web_host(endpoints_)) != std::string_view::npos;
}

}  // namespace vexora
