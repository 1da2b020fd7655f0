#pragma once
// The versions of any mod loader for a game version, newest first as each source gives them,
// each with its stable flag; and which loaders have any.

#include <string>
#include <string_view>
#include <vector>

#include "platform/endpoints.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/core/loader.hpp"
#include "vexora-core/versions/loader_entry.hpp"

namespace vexora {

// Vanilla: an empty list without a request. Fabric and Quilt: their metadata services, where
// any failure is an empty list. Forge and NeoForge: their Maven metadata, whose fetch failure
// is the only error.
CoreResult<std::vector<LoaderVersionEntry>> list_loader_versions(
    const platform::Endpoints& endpoints, LoaderKind loader, std::string_view minecraft_version);

// "vanilla", then each of "fabric", "quilt", "forge", "neoforge" whose list is not empty,
// asked one after another; a failed list counts as empty.
std::vector<std::string> supported_loaders(const platform::Endpoints& endpoints,
                                           std::string_view minecraft_version);

}  // namespace vexora
