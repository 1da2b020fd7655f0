#pragma once
// The release notes of a launcher version, from the releases of the launcher's own repository
// on GitHub, as Markdown: the release's title as a first-level heading, then its notes.

#include <optional>
#include <string>
#include <tuple>

#include "json/record.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/core/core_error.hpp"

namespace vexora {

// What is read of GitHub's release object; other keys are skipped, a missing one is empty.
struct GithubRelease {
    std::string tag_name;
    std::string body;  // Markdown
    std::string name;
    friend bool operator==(const GithubRelease&, const GithubRelease&) = default;
};

// Blocking. GET <github_api>/repos/<repository>/releases/latest without a version, else
// .../releases/tags/<tag>, the tag being the version when it begins with a lower-case "v" and
// "v" + the version otherwise. Every failure is a `Remote` error.
CoreResult<std::string> fetch_release_changelog(const platform::Endpoints& endpoints,
                                                const std::optional<std::string>& version);

}  // namespace vexora

template <>
struct json::Record<vexora::GithubRelease> {
    using T = vexora::GithubRelease;
    static constexpr std::string_view name = "GithubRelease";
    static constexpr bool object_only = true;  // GitHub answers an object; an array is no release
    static constexpr auto fields = std::tuple{field("tag_name", &T::tag_name),
                                              field("body", &T::body), field("name", &T::name)};
};
