#pragma once
// This folder holds the git hosts that packs are shared through: the GitHub and GitLab clients
// and their tokens, a share's working copy, links, files, configuration and repository content.
//
// The git-host interface of sharing: what publishing, relinking and comparing need of GitHub
// and GitLab, behind one interface with a stateless client per host. Operations that talk to
// the host take the user's token and block the calling thread until the exchange is over; the
// address operations make no request and cannot fail.

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/endpoints.hpp"
#include "platform/http_client.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/instance/pack_share.hpp"

namespace vexora {

struct CoreContext;

// What a host says of a repository.
struct ForgeRepoInfo {
    std::string html_url;                  // empty when the host did not say
    std::string default_branch = "main";   // "main" when the host did not say
    std::optional<std::string> pushed_at;  // as the host wrote it
    std::uint64_t size_kb = 0;
    std::uint64_t stargazers = 0;
    std::uint64_t forks = 0;
    bool private_repo = false;
    friend bool operator==(const ForgeRepoInfo&, const ForgeRepoInfo&) = default;
};

struct CreatedRepo {
    std::string owner;  // the account or namespace that now holds it
    std::string name;
    std::string web_url;
    std::string default_branch;
    friend bool operator==(const CreatedRepo&, const CreatedRepo&) = default;
};

// A repository named by an address: on GitLab the owner is the whole namespace, subgroups
// included ("group/sub").
struct RepoAddress {
    std::string owner;
    std::string repo;
    friend bool operator==(const RepoAddress&, const RepoAddress&) = default;
};

class GitForge {
public:
    virtual ~GitForge() = default;

    virtual ForgeProvider kind() const = 0;
    // The login (GitHub) or user name (GitLab) of the token's owner.
    virtual CoreResult<std::string> current_user(std::string_view token) const = 0;
    // 200 gives true, 404 false; any other status is Remote "{host} {status} checking repo".
    virtual CoreResult<bool> repo_exists(std::string_view token, std::string_view owner,
                                         std::string_view repo) const = 0;
    // A public repository initialised with a README.
    virtual CoreResult<CreatedRepo> create_repo(std::string_view token, std::string_view name,
                                                std::string_view description) const = 0;
    virtual CoreResult<ForgeRepoInfo> repo_info(std::string_view token, std::string_view owner,
                                                std::string_view repo) const = 0;
    // The default branch ("main" when the host does not say).
    virtual CoreResult<std::string> get_repo(std::string_view token, std::string_view owner,
                                             std::string_view repo) const = 0;

    // Arguments are inserted as given: nothing is escaped, no slash added or removed.
    virtual std::string raw_file_url(std::string_view owner, std::string_view repo,
                                     std::string_view branch, std::string_view path) const = 0;
    virtual std::string web_url(std::string_view owner, std::string_view repo) const = 0;
    virtual std::string clone_url(std::string_view owner, std::string_view repo) const = 0;
    // The user name that goes with the token in HTTPS git authentication.
    virtual std::string git_username() const = 0;
    // The repository an address of this host names, or nothing.
    virtual std::optional<RepoAddress> parse_repo_url(std::string_view url) const = 0;
    // A plain substring test for this host's names.
    virtual bool matches_host(std::string_view url) const = 0;
};

// "github" / "gitlab": the JSON form and the token-map key.
std::string_view forge_key(ForgeProvider provider);
// "GitHub" / "GitLab", as messages show the host.
std::string_view forge_display_name(ForgeProvider provider);
// The front end's provider text, trimmed and ASCII-lower-cased; otherwise the plain text
// "unknown git provider: {}" with the text as given.
std::expected<ForgeProvider, std::string> parse_forge_provider(std::string_view text);

// The host an address mentions, as given (not trimmed): GitHub's web host or raw domain, then
// GitLab's host; GitHub wins when both occur. Nothing for neither.
std::optional<ForgeProvider> forge_of_url(const platform::Endpoints& endpoints,
                                          std::string_view url);

// The client of a host on the process's one git-host HTTP client, with the given endpoints.
std::unique_ptr<GitForge> make_forge(ForgeProvider provider, const CoreContext& context,
                                     const platform::Endpoints& endpoints);
// The same with the given endpoints and client.
std::unique_ptr<GitForge> make_forge(ForgeProvider provider, platform::Endpoints endpoints,
                                     std::shared_ptr<const platform::HttpClient> http);

// The derived host names; each keeps the base's port.
// github_web without its scheme ("github.com").
std::string github_web_host(const platform::Endpoints& endpoints);
// The host of github_raw without its first label when it has three or more labels, else the
// whole host ("githubusercontent.com").
std::string github_raw_domain(const platform::Endpoints& endpoints);
// gitlab_web without its scheme ("gitlab.com").
std::string gitlab_web_host(const platform::Endpoints& endpoints);

}  // namespace vexora
