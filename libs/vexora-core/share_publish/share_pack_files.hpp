#pragma once
// The pack files of a share repository, built for an instance as a publish would push them,
// and the export configuration a share publishes with.

#include <string_view>

#include "platform/endpoints.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/export_setup/export_records.hpp"
#include "vexora-core/git_hosts/share_content.hpp"
#include "vexora-core/instance/instance.hpp"

namespace vexora {

// The packwiz pack of the configuration's selection (mods resolved to their platforms or
// embedded), then news.json when the share parameters hold a post. "pack files: {}" when the
// writer fails.
CoreResult<SharePackFiles> build_share_pack_files(const CoreContext& core,
                                                  const platform::Endpoints& endpoints,
                                                  std::string_view instance_id,
                                                  const Instance& instance,
                                                  const ExportConfig& config);

// The share's own configuration, else the first packwiz one, else a new default one, stored.
CoreResult<ExportConfig> share_export_config(const CoreContext& core, std::string_view instance_id,
                                             const Instance& instance);

}  // namespace vexora
