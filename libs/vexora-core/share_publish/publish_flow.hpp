#pragma once
// Publishing an instance as a packwiz pack into its share repository on GitHub or GitLab: the
// repository made on the first publish, the share files added, the working copy committed
// and pushed, and the share entry recorded.

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "json/record.hpp"
#include "platform/endpoints.hpp"
#include "runtime/progress.hpp"
#include "runtime/stop.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/git_hosts/git_forge.hpp"
#include "vexora-core/git_hosts/git_share_repo.hpp"
#include "vexora-core/instance/pack_share.hpp"

namespace vexora {

struct PublishRequest {
    std::string instance_id;
    std::string config_id;  // blank: the share's own configuration
    bool confirm_embedded = false;
    ForgeProvider provider = ForgeProvider::GitHub;   // for a first publish only
    runtime::ProgressSink<PublishProgress> progress;  // the git stages; may be empty
    runtime::StopToken cancel;
};

struct PublishOutcome {
    bool needs_confirm = false;
    std::vector<std::string>
        embedded;                    // when needs_confirm: the mods that would be carried as files
    std::optional<PackShare> share;  // the share entry after the call; none when needs_confirm
    friend bool operator==(const PublishOutcome&, const PublishOutcome&) = default;
};

// A cancelled publish is not a failure: it answers the share entry as stored.
CoreResult<PublishOutcome> publish_share_worker(const CoreContext& core,
                                                const platform::Endpoints& endpoints,
                                                const PublishRequest& request);

// A free repository name from the display name's stem, else the stem with six random hex
// digits (up to 20 tries); "could not find an available repository name" when all are taken.
CoreResult<std::string> free_repo_name(const GitForge& forge, std::string_view token,
                                       std::string_view owner, std::string_view base);
// The stem of a repository name: ASCII letters and digits (lower-cased) and "_", every other
// character one "-", runs of "-" as one, none at the ends; "modpack" when nothing is left.
std::string repo_name_stem(std::string_view base);

}  // namespace vexora

template <>
struct json::Record<vexora::PublishOutcome> {
    using T = vexora::PublishOutcome;
    static constexpr std::string_view name = "PublishOutcome";
    static constexpr bool object_only = true;
    static constexpr auto fields = std::tuple{
        field("needs_confirm", &T::needs_confirm),
        field("embedded", &T::embedded),
        field("share", &T::share),
    };
};
