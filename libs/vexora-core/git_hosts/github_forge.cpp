// GitHub behind the git-host interface: its REST API with a Bearer token, its web, clone and
// raw-file addresses.

#include <fmt/format.h>

#include <tuple>

#include "json/codec.hpp"
#include "json/value.hpp"
#include "json/writer.hpp"
#include "platform/unicode_space.hpp"
#include "vexora-core/git_hosts/rest_forge.hpp"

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

template <class T>
CoreResult<T> read_record(CoreResult<std::string> body) {
    if (!body) return std::unexpected(std::move(body.error()));
    auto record = json::read_text<T>(*body);
    if (!record)
        return std::unexpected(CoreError::serialization("github response", record.error()));
    return std::move(*record);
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

class GitHubForge final : public RestForge {
public:
    using RestForge::RestForge;

    ForgeProvider kind() const override { return ForgeProvider::GitHub; }
    std::string git_username() const override { return "x-access-token"; }

    CoreResult<std::string> current_user(std::string_view token) const override {
        auto user = read_record<github_answer::User>(
            successful_body(api_request(token, endpoints().github_api + "/user")));
        if (!user) return std::unexpected(std::move(user.error()));
        return std::move(user->login);
    }

    CoreResult<CreatedRepo> create_repo(std::string_view token, std::string_view name,
                                        std::string_view description) const override {
        std::string body;
        {
            json::Writer w(body, json::Layout::Compact);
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
        auto repo = read_record<github_answer::Repo>(successful_body(
            api_post(token, endpoints().github_api + "/user/repos", std::move(body))));
        if (!repo) return std::unexpected(std::move(repo.error()));
        return CreatedRepo{.owner = std::move(repo->owner.login),
                           .name = std::move(repo->name),
                           .web_url = std::move(repo->html_url),
                           .default_branch = std::move(repo->default_branch)};
    }

    CoreResult<ForgeRepoInfo> repo_info(std::string_view token, std::string_view owner,
                                        std::string_view repo) const override {
        auto value = read_value(api_request(token, repo_api_url(owner, repo)));
        if (!value) return std::unexpected(std::move(value.error()));
        ForgeRepoInfo info;
        if (value->kind() != json::Value::Kind::Object) return info;
        using Kind = json::Value::Kind;
        info.size_kb = count_member(*value, "size");
        if (const auto* pushed = member_of(*value, "pushed_at", Kind::String))
            info.pushed_at = pushed->as_string();
        if (const auto* url = member_of(*value, "html_url", Kind::String))
            info.html_url = url->as_string();
        if (const auto* branch = member_of(*value, "default_branch", Kind::String))
            info.default_branch = branch->as_string();
        if (const auto* priv = member_of(*value, "private", Kind::Bool))
            info.private_repo = priv->as_bool();
        info.stargazers = count_member(*value, "stargazers_count");
        info.forks = count_member(*value, "forks_count");
        return info;
    }

    CoreResult<std::string> get_repo(std::string_view token, std::string_view owner,
                                     std::string_view repo) const override {
        auto answer = read_record<github_answer::Repo>(
            successful_body(api_request(token, repo_api_url(owner, repo))));
        if (!answer) return std::unexpected(std::move(answer.error()));
        return std::move(answer->default_branch);
    }

    std::string raw_file_url(std::string_view owner, std::string_view repo, std::string_view branch,
                             std::string_view path) const override {
        return fmt::format("{}/{}/{}/{}/{}", endpoints().github_raw, owner, repo, branch, path);
    }

    std::optional<RepoAddress> parse_repo_url(std::string_view url) const override {
        std::string_view text = platform::trim_unicode_space(url);
        while (text.ends_with('/')) text.remove_suffix(1);
        if (text.ends_with(".git")) text.remove_suffix(4);
        for (const std::string& host :
             {github_web_host(endpoints()), github_raw_domain(endpoints())}) {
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

    bool matches_host(std::string_view url) const override {
        return url.find(github_web_host(endpoints())) != std::string_view::npos ||
               url.find(github_raw_domain(endpoints())) != std::string_view::npos;
    }

private:
    std::vector<platform::HttpHeader> headers(std::string_view token) const override {
        return {
            {"Authorization", "Bearer " + std::string(token)},
            {"User-Agent", "VexoraLauncher"},
            {"Accept", "application/vnd.github+json"},
            {"X-GitHub-Api-Version", "2022-11-28"},
        };
    }

    std::string repo_api_url(std::string_view owner, std::string_view repo) const override {
        return fmt::format("{}/repos/{}/{}", endpoints().github_api, owner, repo);
    }

    const std::string& web_base() const override { return endpoints().github_web; }

    // The JSON "message" string.
    std::optional<std::string> error_message(const json::Value& answer) const override {
        const json::Value* member = member_of(answer, "message", json::Value::Kind::String);
        if (member == nullptr) return std::nullopt;
        return member->as_string();
    }
};

}  // namespace

std::unique_ptr<GitForge> make_github_forge(platform::Endpoints endpoints,
                                            std::shared_ptr<const platform::HttpClient> http) {
    return std::make_unique<GitHubForge>(std::move(endpoints), std::move(http));
}

}  // namespace vexora
