#pragma once
// What a share repository has published, rebuilt locally: the version named by its pack.toml,
// and the index hash and content fingerprint of the instance's pack files built at that version.

#include <string_view>

#include "platform/endpoints.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/feature_hooks.hpp"
#include "vexora-core/export_setup/export_records.hpp"
#include "vexora-core/instance/instance.hpp"

namespace vexora {

// Never fails: an unreachable pack.toml or one without a usable version line leaves every
// member absent; a failed build leaves only the version.
PublishedBaseline rebuild_published_baseline(const CoreContext& core,
                                             const platform::Endpoints& endpoints,
                                             const Instance& instance, const ExportConfig& config,
                                             std::string_view pack_url,
                                             const SharePackParams& params);

// The first `version = ...` line's value, trimmed and unquoted; none when no line gives one.
std::optional<std::string> pack_toml_version(std::string_view text);

}  // namespace vexora
