#pragma once
// Which versions of a project suit an instance, and which one to install. Blocking: run on a
// worker thread. Reads only packwiz.json (for the game version) and the clients' caches.
//
// `project_type` is "mod", "datapack", "resourcepack" or "shader"; only "mod" and "datapack"
// touch the loader side.
// Of the filters only gameVersions, loaders, allowAnyVersion and allowAnyLoader are read.
// Nothing found is an empty optional, never an error: each caller words its own message.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "modplatform/provider/provider.hpp"
#include "modplatform/records/platform_records.hpp"
#include "platform/endpoints.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/instance/context.hpp"

namespace vexora {

// "datapack" for a datapack, the context's loader for a mod, none otherwise.
std::optional<std::string> default_content_loader(const InstanceContext& context,
                                                  std::string_view project_type);
// False when both lists are empty and both flags are off: the case without filters.
bool has_version_filters(const modplatform::SearchFilters& filters);

// The first version the platform lists for the instance's game version and default loader.
CoreResult<std::optional<modplatform::ResolvedVersion>> latest_content_version(
    const InstanceContext& context, const platform::Endpoints& endpoints,
    modplatform::Provider provider, const std::string& project_id, std::string_view project_type);

// Every version that suits the instance under the filters, in platform order.
CoreResult<std::vector<modplatform::VersionSummary>> compatible_content_versions(
    const InstanceContext& context, const platform::Endpoints& endpoints,
    const std::string& project_id, std::string_view project_type, modplatform::Provider provider,
    const modplatform::SearchFilters& filters);

// One named version (a Modrinth version id, or a CurseForge file id of the mod `project_id`);
// none when the Modrinth version has no file.
CoreResult<std::optional<modplatform::ResolvedVersion>> resolve_content_version(
    const InstanceContext& context, const platform::Endpoints& endpoints,
    modplatform::Provider provider, const std::string& project_id, const std::string& version_id);

// Without filters the latest version; else the first compatible one, resolved afresh.
CoreResult<std::optional<modplatform::ResolvedVersion>> best_content_version(
    const InstanceContext& context, const platform::Endpoints& endpoints,
    modplatform::Provider provider, const std::string& project_id, std::string_view project_type,
    const modplatform::SearchFilters& filters);

}  // namespace vexora
