#pragma once
// The branches of a GitHub repository that hold a packwiz pack at the place a pasted address
// points to, each with the raw-content address of its pack.toml. Public repositories only: no
// credentials are sent.

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/record.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/core/core_error.hpp"

namespace vexora {

struct PackBranch {
    std::string name;      // as the branches answer gives it
    std::string pack_url;  // {github_raw}/{owner}/{repo}/{branch}/{prefix}pack.toml
    friend bool operator==(const PackBranch&, const PackBranch&) = default;
};

// What a repository address names: the owner, the repository without trailing ".git"s and
// the rest of the path (without a "tree" or "blob" segment that more segments follow); none when
// nothing follows the repository.
struct GithubPackAddress {
    std::string owner;
    std::string repo;
    std::optional<std::string> tail;
    friend bool operator==(const GithubPackAddress&, const GithubPackAddress&) = default;
};

// The address trimmed of Unicode white space, after the first of {github_web}/, its http form,
// the host of github_web alone, {github_raw}/ and its http form (exact letter case). Modpack
// "network error: not a GitHub repo URL: {repo untrimmed}" without a prefix, an owner or a
// repository.
CoreResult<GithubPackAddress> parse_github_pack_address(const platform::Endpoints& endpoints,
                                                        std::string_view repo);

// The folder of pack.toml inside every branch, "/"-terminated, or empty: the tail without
// "/" at its ends and a final "/pack.toml", less the longest branch that is it or begins it
// followed by "/" (the first segment when none does).
std::string pack_path_prefix(const std::optional<std::string>& tail,
                             const std::vector<std::string>& branches);

// One GET of {github_api}/repos/{owner}/{repo}/branches?per_page=100, then one probe of each
// listed branch's pack.toml in turn; the branches whose probe answered 2xx, in the answer's
// order. Failures are Modpack with the packwiz network text: the address refused, the
// client's text, or "GitHub branches {address} -> {status}". A probe's failure only leaves its
// branch out.
CoreResult<std::vector<PackBranch>> list_github_pack_branches(const platform::Endpoints& endpoints,
                                                              std::string_view repo);

}  // namespace vexora

template <>
struct json::Record<vexora::PackBranch> {
    using T = vexora::PackBranch;
    static constexpr std::string_view name = "PackBranch";
    static constexpr auto fields = std::tuple{
        field("name", &T::name, Presence::Required),
        field("pack_url", &T::pack_url, Presence::Required),
    };
};
