#pragma once
// A plain instance made from a name, a game version and a mod loader.

#include <string_view>

#include "platform/endpoints.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/instance/instance.hpp"

namespace vexora {

// A stable loader choice is pinned to a version from the loader's list, asked of the services
// that `endpoints` name; blocks while it asks.
CoreResult<Instance> create_custom_instance(
    const path& data_dir, const platform::Endpoints& endpoints, std::string_view name,
    std::string_view minecraft_version, std::string_view loader, std::string_view loader_version);

}  // namespace vexora
