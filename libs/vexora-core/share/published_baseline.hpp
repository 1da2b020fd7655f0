#pragma once
// What a share pull needs of the publishing side: the rebuild of its published baseline. It is
// not part of this build: it fails with "not available in this build".

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/export/export_config.hpp"
#include "vexora-core/instance/instance.hpp"

namespace vexora {

// The published state of a pack version rebuilt from the pack at `pack_url`.
struct PublishedBaseline {
    std::optional<std::string> version;
    std::optional<std::string> fingerprint;  // the content fingerprint of the rebuilt files
    std::optional<std::string> index_hash;   // SHA-256 of their index.toml
};

CoreResult<PublishedBaseline> rebuild_published_baseline(const CoreContext& core,
                                                         const Instance& instance,
                                                         const ExportConfig& config,
                                                         std::string_view pack_url,
                                                         const SharePackParams& params);

}  // namespace vexora
