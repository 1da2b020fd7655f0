#pragma once
// How an instance stands against its share repository: the files a publish would change, whether
// anything changed since the last publish, and the repository's facts.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/codec.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"

namespace vexora {

struct ShareDiffEntry {
    std::string path;  // or "__pack_settings__" when the parameters differ from the published ones
    std::string status;  // "added", "modified", "removed"
    friend bool operator==(const ShareDiffEntry&, const ShareDiffEntry&) = default;
};

struct ShareRepoInfo {
    std::uint64_t size_kb = 0;
    std::optional<std::string> pushed_at;
    std::string html_url;
    std::string default_branch = "main";
    bool private_repo = false;  // "private" on the wire
    std::uint64_t stargazers = 0;
    std::uint64_t forks = 0;
    std::uint64_t file_count = 0;
    friend bool operator==(const ShareRepoInfo&, const ShareRepoInfo&) = default;
};

// Sorted by path bytes; [] when the repository holds what a publish would write.
CoreResult<std::vector<ShareDiffEntry>> share_diff(const CoreContext& core,
                                                   const platform::Endpoints& endpoints,
                                                   std::string_view instance_id);
CoreResult<bool> share_pending_changes(const CoreContext& core,
                                       const platform::Endpoints& endpoints,
                                       std::string_view instance_id);
CoreResult<ShareRepoInfo> share_repo_info(const CoreContext& core,
                                          const platform::Endpoints& endpoints,
                                          std::string_view instance_id);

// Compact forms for the front end.
std::string serialize_ShareDiffEntries(const std::vector<ShareDiffEntry>& entries);
std::string serialize_ShareRepoInfo(const ShareRepoInfo& info);

}  // namespace vexora

template <>
struct json::Record<vexora::ShareDiffEntry> {
    using T = vexora::ShareDiffEntry;
    static constexpr std::string_view name = "ShareDiffEntry";
    static constexpr auto fields = std::tuple{field("path", &T::path, Presence::Required),
                                              field("status", &T::status, Presence::Required)};
};

template <>
struct json::Record<vexora::ShareRepoInfo> {
    using T = vexora::ShareRepoInfo;
    static constexpr std::string_view name = "ShareRepoInfo";
    static constexpr auto fields = std::tuple{
        field("size_kb", &T::size_kb),      field("pushed_at", &T::pushed_at),
        field("html_url", &T::html_url),    field("default_branch", &T::default_branch),
        field("private", &T::private_repo), field("stargazers", &T::stargazers),
        field("forks", &T::forks),          field("file_count", &T::file_count),
    };
};
