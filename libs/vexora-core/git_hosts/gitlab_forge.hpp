#pragma once
// GitLab behind the git-host interface: its REST API (version 4) with a PRIVATE-TOKEN header,
// its web, clone and raw-file addresses. A namespace with subgroups plays the owner.

#include <memory>

#include "platform/endpoints.hpp"
#include "platform/http_client.hpp"
#include "vexora-core/git_hosts/git_forge.hpp"

namespace vexora {

class GitLabForge final : public GitForge {
public:
    // `http` is the git-host client; without one the requests fail as Remote.
    GitLabForge(platform::Endpoints endpoints, std::shared_ptr<const platform::HttpClient> http);

    ForgeProvider kind() const override { return ForgeProvider::GitLab; }
    CoreResult<std::string> current_user(std::string_view token) const override;
    CoreResult<bool> repo_exists(std::string_view token, std::string_view owner,
                                 std::string_view repo) const override;
    CoreResult<CreatedRepo> create_repo(std::string_view token, std::string_view name,
                                        std::string_view description) const override;
    CoreResult<ForgeRepoInfo> repo_info(std::string_view token, std::string_view owner,
                                        std::string_view repo) const override;
    CoreResult<std::string> get_repo(std::string_view token, std::string_view owner,
                                     std::string_view repo) const override;
    std::string raw_file_url(std::string_view owner, std::string_view repo, std::string_view branch,
                             std::string_view path) const override;
    std::string web_url(std::string_view owner, std::string_view repo) const override;
    std::string clone_url(std::string_view owner, std::string_view repo) const override;
    std::string git_username() const override { return "oauth2"; }
    std::optional<RepoAddress> parse_repo_url(std::string_view url) const override;
    bool matches_host(std::string_view url) const override;

private:
    platform::Endpoints endpoints_;
    std::shared_ptr<const platform::HttpClient> http_;
};

}  // namespace vexora
