/*
 * Installs a project into an instance, either at the best matching version or at a version the
 * caller names. Both entry points check the instance id, build the context and settle on one
 * version, then share install_with_dependencies, which installs the item before its dependencies.
 * They differ in how the modpack lock counts: only the chosen-version path reads it, to refuse
 * pack-managed projects and to decide whether managed copies are disabled.
 */
#include "vexora-core/content/content_install.hpp"

#include <fmt/format.h>

#include <utility>

#include "platform/endpoints.hpp"
#include "vexora-core/content/content_switch.hpp"
#include "vexora-core/content/version_resolution.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/instance/instance_manifest.hpp"

namespace vexora {

namespace {

// Ids that name no folder are refused before anything is looked up or downloaded.
CoreResult<void> require_plain_instance_id(const CoreContext& core, std::string_view instance_id) {
    // The folder path itself is dropped; only the error of an id that names no folder is of use.
    if (auto dir = instance_dir(core.data_dir, instance_id); !dir)
        return std::unexpected(std::move(dir.error()));
    return {};
}

// Adapts plain download progress to ContentProgress by adding the operation key. The returned
// callable holds references to the sink and the key, so both must outlive it; here they belong to
// the caller of the install.
runtime::ProgressSink<> progress_under(const runtime::ProgressSink<ContentProgress>& sink,
                                       const std::string& key) {
    return [&sink, &key](const runtime::Progress& p) {
        // An empty sink is allowed and drops the report. The values are positional: 512 of 2048
        // under key "k" becomes {512, "k", 2048}.
        if (sink) sink(ContentProgress{p.current, key, p.total});
    };
}

// The chosen version, then what it requires; a failure of the walk keeps the item installed.
CoreResult<InstallContentResult> install_with_dependencies(
    const InstanceContext& context, const platform::Endpoints& endpoints,
    const ContentInstall& request, const modplatform::ResolvedVersion& version,
    bool disable_managed_copies, const runtime::StopToken& stop,
    const runtime::ProgressSink<ContentProgress>& sink) {
    const runtime::ProgressSink<> progress = progress_under(sink, request.operation_key);
    // The item goes first, so an error here returns before any dependency is installed.
    auto item =
        install_content_file(context, endpoints, request.source, request.project_id,
                             request.project_type, version, disable_managed_copies, stop, progress);
    if (!item) return std::unexpected(std::move(item.error()));
    auto dependencies = install_content_dependencies(context, endpoints, request.source, version,
                                                     request.filters, stop, progress);
    // The caller gets an error, not a partial result, even though the item is already in place.
    if (!dependencies) return std::unexpected(std::move(dependencies.error()));
    return InstallContentResult{std::move(*item), std::move(*dependencies)};
}

// True when any manifest entry matches the project from that source.
bool managed_by_pack(const InstanceContext& context, std::string_view source,
                     std::string_view project_id) {
    auto manifest = load_instance_manifest(context);
    // A manifest that cannot be loaded counts as managing nothing, so the install is not refused
    // on that ground.
    if (!manifest) return false;
    for (const auto& mod : manifest->mods)
        if (managed_copy_matches(mod, source, project_id)) return true;
    return false;
}

}  // namespace

std::string content_operation_key(const std::optional<std::string>& operation_id,
                                  std::string_view instance_id, std::string_view project_id) {
    // Tests presence, not content: an empty id is returned as it is. Without an id, instance "abc"
    // and project "xyz" give "content-abc-xyz".
    if (operation_id) return *operation_id;
    return fmt::format("content-{}-{}", instance_id, project_id);
}

std::string no_suitable_version_text(const InstanceContext& context,
                                     std::string_view project_type) {
    std::string suffix;
    // Other kinds, such as resource packs and shaders, never name a loader in the text.
    if (project_type == "datapack" || project_type == "mod") {
        // With loader "fabric" a mod gives "No mod version matches the selected Minecraft version
        // / fabric"; without a loader the suffix stays empty.
        if (auto loader = default_content_loader(context, project_type))
            suffix = fmt::format(" / {}", *loader);
    }
    return fmt::format("No {} version matches the selected Minecraft version{}", project_type,
                       suffix);
}

CoreResult<InstallContentResult> install_content(
    const CoreContext& core, const platform::Endpoints& endpoints, const ContentInstall& request,
    const runtime::StopToken& stop, const runtime::ProgressSink<ContentProgress>& sink) {
    // Must precede instance_context, which gives no error for an instance that cannot be loaded.
    if (auto plain = require_plain_instance_id(core, request.instance_id); !plain)
        return std::unexpected(std::move(plain.error()));
    const InstanceContext context = instance_context(core, request.instance_id);
    auto best = best_content_version(context, endpoints, request.source.provider,
                                     request.project_id, request.project_type, request.filters);
    if (!best) return std::unexpected(std::move(best.error()));
    // A lookup that worked but found nothing is told apart from a failed one and gets its own
    // text.
    if (!*best)
        return std::unexpected(
            CoreError::modpack(no_suitable_version_text(context, request.project_type)));
    // The true disables managed copies of the project, whatever the modpack lock says.
    return install_with_dependencies(context, endpoints, request, **best, true, stop, sink);
}

CoreResult<InstallContentResult> install_content_version(
    const CoreContext& core, const platform::Endpoints& endpoints,
    const ContentVersionInstall& request, const runtime::StopToken& stop,
    const runtime::ProgressSink<ContentProgress>& sink) {
    const ContentInstall& install = request.install;
    if (auto plain = require_plain_instance_id(core, install.instance_id); !plain)
        return std::unexpected(std::move(plain.error()));
    // Read once and used twice, so the refusal and the handling of managed copies below rest on
    // the same answer.
    const bool locked = is_modpack_locked(core.data_dir, install.instance_id);
    const InstanceContext context = instance_context(core, install.instance_id);
    // The manifest is loaded only for a locked modpack. Projects the pack does not manage may
    // still be installed while it is locked.
    if (locked && managed_by_pack(context, install.source.text, install.project_id))
        return std::unexpected(
            CoreError::modpack("Unlock the modpack to change a modpack mod's version"));
    auto version = resolve_content_version(context, endpoints, install.source.provider,
                                           install.project_id, request.version_id);
    if (!version) return std::unexpected(std::move(version.error()));
    if (!*version) return std::unexpected(CoreError::modpack("Version not found"));
    // Managed copies are left alone under a locked modpack, hence the negation.
    return install_with_dependencies(context, endpoints, install, **version, !locked, stop, sink);
}

}  // namespace vexora
