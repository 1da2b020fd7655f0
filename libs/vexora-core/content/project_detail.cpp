/*
 * Answers questions about one project by building a client for the chosen provider and calling
 * through that provider's table of operations, so nothing here branches on the platform. Failing
 * to get a client is an error for the detail and the changelog, but leaves the installed item's
 * info empty. A lookup that fails after that is an error only for the detail; the others fall back
 * to a placeholder or nulls.
 */
#include "vexora-core/content/project_detail.hpp"

#include <optional>
#include <string>
#include <utility>

#include "platform/endpoints.hpp"
#include "vexora-core/content/content_clients.hpp"
#include "vexora-core/core/text.hpp"

namespace vexora {

namespace {

constexpr std::string_view kProjectNotFound = "Project not found";

}  // namespace

CoreResult<ProjectDetail> fetch_project_detail(const InstanceContext& context,
                                               const platform::Endpoints& endpoints,
                                               std::string_view project_id,
                                               modplatform::Provider provider) {
    auto client = content_provider_client(context, endpoints, provider);
    if (!client) return std::unexpected(std::move(client.error()));
    auto project = modplatform::provider_ops(*client).detail(*client, std::string(project_id));
    // Whatever made the lookup fail, the caller gets this one message; the cause is not passed on.
    if (!project) return std::unexpected(CoreError::modpack(std::string(kProjectNotFound)));
    // Filled by position, so this order must follow the members of `ProjectDetail`. The first four
    // are all strings, and swapping two of them would still compile.
    return ProjectDetail{
        std::move(project->id),   std::move(project->title),    std::move(project->description),
        std::move(project->body), std::move(project->icon_url), std::move(project->url),
        project->downloads,       std::move(project->author)};
}

CoreResult<ProjectDetail> content_detail(const CoreContext& core,
                                         const platform::Endpoints& endpoints,
                                         std::string_view instance_id, std::string_view project_id,
                                         modplatform::Provider provider) {
    return fetch_project_detail(instance_context(core, instance_id), endpoints, project_id,
                                provider);
}

CoreResult<std::string> content_changelog(const CoreContext& core,
                                          const platform::Endpoints& endpoints,
                                          std::string_view instance_id, std::string_view project_id,
                                          std::string_view version_id,
                                          modplatform::Provider provider) {
    const InstanceContext context = instance_context(core, instance_id);
    auto client = content_provider_client(context, endpoints, provider);
    if (!client) return std::unexpected(std::move(client.error()));
    auto text = modplatform::provider_ops(*client).changelog(*client, std::string(project_id),
                                                             std::string(version_id));
    // Blankness only decides whether the placeholder is used; text that passes is returned with
    // its surrounding whitespace.
    if (!text || is_blank(*text)) return std::string(kNoChangelog);
    return std::move(*text);
}

ModInfo mod_info(const CoreContext& core, const platform::Endpoints& endpoints,
                 std::string_view instance_id, modplatform::Provider provider,
                 std::string_view project_id, const std::optional<std::string>& version_id) {
    ModInfo info;
    auto client = content_provider_client(instance_context(core, instance_id), endpoints, provider);
    // `info` is still untouched here, so every member is null.
    if (!client) return info;
    const modplatform::ProviderOps& ops = modplatform::provider_ops(*client);
    const std::string id(project_id);
    if (auto project = ops.project(*client, id)) {
        info.title = std::move(project->title);
        info.description = std::move(project->description);
        info.icon_url = std::move(project->icon_url);
    }
    // Asked whether or not the project lookup succeeded, so a version can come back beside a null
    // title. Without a `version_id` no lookup is made and the member stays null.
    if (version_id) info.version = ops.version_number(*client, id, *version_id);
    return info;
}

}  // namespace vexora
