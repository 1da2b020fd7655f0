#pragma once
// The versions of a mod loader for a game version, newest first, each with its stable flag.

#include <string>
#include <string_view>
#include <vector>

#include "vexora-core/core/core_error.hpp"
#include "vexora-core/core/loader.hpp"

namespace vexora {

struct LoaderVersionEntry {
    std::string version;
    bool stable = false;
};

// Fetched from the loaders' Maven repositories and metadata services.
CoreResult<std::vector<LoaderVersionEntry>> list_loader_versions(LoaderKind loader, std::string_view minecraft_version);

}  // namespace vexora
