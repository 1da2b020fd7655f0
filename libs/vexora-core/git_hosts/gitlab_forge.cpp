// GitLab behind the git-host interface: its REST API (version 4) with a PRIVATE-TOKEN header,
// its web, clone and raw-file addresses. A namespace with subgroups plays the owner.

#include <fmt/format.h>

#include "json/value.hpp"
#include "json/writer.hpp"
#include "platform/unicode_space.hpp"
#include "vexora-core/git_hosts/rest_forge.hpp"

namespace vexora {

namespace {

using Kind = json::Value::Kind;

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

std::string string_member(const json::Value& object, std::string_view key) {
    const json::Value* member = member_of(object, key, Kind::String);
    return member != nullptr ? member->as_string() : std::string();
}

// The default branch where an empty one means "main".
std::string branch_or_main(const json::Value& object) {
    std::string branch = string_member(object, "default_branch");
    return branch.empty() ? "main" : branch;
}

class GitLabForge final : public RestForge {
public:
    using RestForge::RestForge;

    ForgeProvider kind() const override { return ForgeProvider::GitLab; }
    std::string git_username() const override { return "oauth2"; }

    CoreResult<std::string> current_user(std::string_view token) const override {
        auto value = read_value(api_request(token, endpoints().gitlab_api + "/user"));
        if (!value) return std::unexpected(std::move(value.error()));
        const json::Value* name = member_of(*value, "username", Kind::String);
        if (name == nullptr)
            return std::unexpected(CoreError::remote("GitLab: token has no username"));
        return name->as_string();
    }

    CoreResult<CreatedRepo> create_repo(std::string_view token, std::string_view name,
                                        std::string_view description) const override {
        std::string body;
        {
            json::Writer w(body, json::Layout::Compact);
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
        auto value =
            read_value(api_post(token, endpoints().gitlab_api + "/projects", std::move(body)));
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

    CoreResult<ForgeRepoInfo> repo_info(std::string_view token, std::string_view owner,
                                        std::string_view repo) const override {
        auto value = read_value(api_request(token, repo_api_url(owner, repo) + "?statistics=true"));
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
        if (const auto* stars = member_of(*value, "star_count", Kind::Unsigned))
            info.stargazers = stars->as_unsigned();
        if (const auto* forks = member_of(*value, "forks_count", Kind::Unsigned))
            info.forks = forks->as_unsigned();
        return info;
    }

    CoreResult<std::string> get_repo(std::string_view token, std::string_view owner,
                                     std::string_view repo) const override {
        auto value = read_value(api_request(token, repo_api_url(owner, repo)));
        if (!value) return std::unexpected(std::move(value.error()));
        return branch_or_main(*value);
    }

    std::string raw_file_url(std::string_view owner, std::string_view repo, std::string_view branch,
                             std::string_view path) const override {
        return fmt::format("{}/{}/{}/-/raw/{}/{}", endpoints().gitlab_web, owner, repo, branch,
                           path);
    }

    std::optional<RepoAddress> parse_repo_url(std::string_view url) const override {
        std::string_view text = platform::trim_unicode_space(url);
        while (text.ends_with('/')) text.remove_suffix(1);
        const std::string marker = gitlab_web_host(endpoints()) + "/";
        if (const auto at = text.find(marker); at != std::string_view::npos)
            text = text.substr(at + marker.size());
        if (const auto cut = text.find("/-/"); cut != std::string_view::npos)
            text = text.substr(0, cut);
        if (text.ends_with(".git")) text.remove_suffix(4);
        const auto last = text.rfind('/');
        if (last == std::string_view::npos) return std::nullopt;
        const std::string_view owner = text.substr(0, last);
        const std::string_view repo = text.substr(last + 1);
        if (owner.empty() || repo.empty()) return std::nullopt;
        return RepoAddress{std::string(owner), std::string(repo)};
    }

    bool matches_host(std::string_view url) const override {
        return url.find(gitlab_web_host(endpoints())) != std::string_view::npos;
    }

private:
    std::vector<platform::HttpHeader> headers(std::string_view token) const override {
        return {
            {"PRIVATE-TOKEN", std::string(token)},
            {"User-Agent", "VexoraLauncher"},
            {"Accept", "application/json"},
        };
    }

    std::string repo_api_url(std::string_view owner, std::string_view repo) const override {
        return fmt::format("{}/projects/{}", endpoints().gitlab_api, project_id(owner, repo));
    }

    const std::string& web_base() const override { return endpoints().gitlab_web; }

    // The "message" or else "error" member written as compact JSON.
    std::optional<std::string> error_message(const json::Value& answer) const override {
        const json::Value* member = answer.find("message");
        if (member == nullptr) member = answer.find("error");
        if (member == nullptr) return std::nullopt;
        return json::to_compact(*member);
    }
};

}  // namespace

std::unique_ptr<GitForge> make_gitlab_forge(platform::Endpoints endpoints,
                                            std::shared_ptr<const platform::HttpClient> http) {
    return std::make_unique<GitLabForge>(std::move(endpoints), std::move(http));
}

}  // namespace vexora
