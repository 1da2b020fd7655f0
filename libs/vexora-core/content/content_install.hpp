#pragma once
// The install commands' work: the best version of a project (install_content) or a chosen one
// (install_content_version) with its missing required dependencies, reporting each received
// piece of a download as a ContentProgress under the operation's key.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "json/record.hpp"
#include "modplatform/records/platform_records.hpp"
#include "platform/endpoints.hpp"
#include "runtime/progress.hpp"
#include "runtime/stop.hpp"
#include "vexora-core/content/content_installer.hpp"
#include "vexora-core/content/installed_content.hpp"
#include "vexora-core/core/core_context.hpp"
#include "vexora-core/core/core_error.hpp"

namespace vexora {

struct InstallContentResult {
    InstalledContent item;
    std::vector<std::string> dependencies;  // names, in installation order
};

// The payload of content://progress; keys are written in alphabetical order.
struct ContentProgress {
    std::uint64_t current = 0;
    std::string operation_id;
    std::uint64_t total = 0;
    friend bool operator==(const ContentProgress&, const ContentProgress&) = default;
};

// The given operation id as it stands (the empty text included), else
// "content-<instance id>-<project id>".
std::string content_operation_key(const std::optional<std::string>& operation_id,
                                  std::string_view instance_id, std::string_view project_id);

struct ContentInstall {
    std::string instance_id;
    std::string project_id;
    std::string project_type;  // "mod", "resourcepack", "shader" or "datapack"
    modplatform::RequestedSource source;
    modplatform::SearchFilters filters;
    std::string operation_key;
};

struct ContentVersionInstall {
    ContentInstall install;
    std::string version_id;  // Modrinth version id, or CurseForge file id in decimal
};

// "No {project type} version matches the selected Minecraft version", followed by " / {loader}"
// for a datapack ("datapack") or a mod on an instance with a loader.
std::string no_suitable_version_text(const InstanceContext& context, std::string_view project_type);

// install_content: the best version for the instance under the filters, installed with
// managed copies of the project disabled, then its dependencies. An id that is not a plain
// name fails with "instance '{}' was not found" before any work.
CoreResult<InstallContentResult> install_content(
    const CoreContext& core, const platform::Endpoints& endpoints, const ContentInstall& request,
    const runtime::StopToken& stop, const runtime::ProgressSink<ContentProgress>& sink);

// install_content_version: refuses a project the locked modpack manages before any request
// ("Unlock the modpack to change a modpack mod's version"), "Version not found" for a version
// without a file; managed copies are disabled only while the modpack is unlocked.
CoreResult<InstallContentResult> install_content_version(
    const CoreContext& core, const platform::Endpoints& endpoints,
    const ContentVersionInstall& request, const runtime::StopToken& stop,
    const runtime::ProgressSink<ContentProgress>& sink);

}  // namespace vexora

template <>
struct json::Record<vexora::InstallContentResult> {
    using T = vexora::InstallContentResult;
    static constexpr std::string_view name = "InstallContentResult";
    static constexpr auto fields =
        std::tuple{field("item", &T::item), field("dependencies", &T::dependencies)};
};

template <>
struct json::Record<vexora::ContentProgress> {
    using T = vexora::ContentProgress;
    static constexpr std::string_view name = "ContentProgress";
    static constexpr auto fields =
        std::tuple{field("current", &T::current), field("operation_id", &T::operation_id),
                   field("total", &T::total)};
};
