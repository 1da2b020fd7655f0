#include "vexora-core/content/project_detail.hpp"

#include <optional>
#include <string>
#include <utility>

#include "modplatform/client/path_segment.hpp"
#include "modplatform/curseforge/curseforge_client.hpp"
#include "modplatform/modrinth/modrinth_client.hpp"
#include "modplatform/records/modrinth_records.hpp"
#include "platform/http_client.hpp"
#include "vexora-core/content/content_clients.hpp"
#include "vexora-core/core/text.hpp"

namespace vexora {

namespace {

constexpr std::string_view kProjectNotFound = "Project not found";

// ASCII letters fold and nothing else: "Owner" and "OWNER" match, "owners" does not.
bool is_owner_role(std::string_view role) {
    constexpr std::string_view kOwner = "owner";
    if (role.size() != kOwner.size()) return false;
    for (std::size_t i = 0; i < role.size(); ++i) {
        const char c =
            role[i] >= 'A' && role[i] <= 'Z' ? static_cast<char>(role[i] - 'A' + 'a') : role[i];
        if (c != kOwner[i]) return false;
    }
    return true;
}

// One GET of an API path below the Modrinth base, without retry; nothing unless it answers 2xx.
// These lookups only decorate, so every failure is the same absence.
std::optional<platform::HttpResponse> modrinth_get(const modplatform::ModrinthClient& client,
                                                   const std::string& path) {
    platform::HttpRequest request;
    request.url = client.endpoints.modrinth_api + path;
    auto response = client.web_client.send(request);
    if (!response || response->status < 200 || response->status > 299) return std::nullopt;
    return std::move(*response);
}

// The version as the API sends it; nothing for an id that names another path or any failure.
std::optional<modplatform::modrinth::ApiVersion> modrinth_api_version(
    const modplatform::ModrinthClient& client, std::string_view version_id) {
    auto segment = modplatform::path_segment(version_id);
    if (!segment) return std::nullopt;
    auto response = modrinth_get(client, "/v2/version/" + *segment);
    if (!response) return std::nullopt;
    auto version = modplatform::modrinth_version_response(*response);
    if (!version) return std::nullopt;
    return std::move(*version);
}

// The first member whose role is "owner" (ASCII case ignored), else the first member.
std::optional<std::string> author_from_members(const modplatform::ModrinthClient& client,
                                               std::string_view project_id) {
    auto segment = modplatform::path_segment(project_id);
    if (!segment) return std::nullopt;
    auto response = modrinth_get(client, "/v2/project/" + *segment + "/members");
    if (!response) return std::nullopt;
    auto members = modplatform::modrinth::deserialize_TeamMembers(response->body);
    if (!members || members->empty()) return std::nullopt;
    for (const auto& member : *members) {
        if (is_owner_role(member.role)) return member.user.username;
    }
    return members->front().user.username;
}

CoreResult<ProjectDetail> curseforge_detail(const InstanceContext& context,
                                            const std::string& project_id) {
    auto client = curseforge_client_requiring_key(context);
    if (!client) return std::unexpected(std::move(client.error()));
    auto project = modplatform::curseforge_project(*client, project_id);
    if (!project) return std::unexpected(CoreError::modpack(std::string(kProjectNotFound)));
    return ProjectDetail{
        std::move(project->id),   std::move(project->title),    std::move(project->description),
        std::move(project->body), std::move(project->icon_url), std::move(project->url),
        project->downloads,       std::move(project->author)};
}

CoreResult<ProjectDetail> modrinth_detail(const InstanceContext& context,
                                          const std::string& project_id) {
    const modplatform::ModrinthClient client = content_modrinth_client(context);
    auto project = modplatform::modrinth_project(client, project_id);
    if (!project) return std::unexpected(CoreError::modpack(std::string(kProjectNotFound)));

    // Keyed by the argument as given, so a slug and an id keep separate entries.
    const std::string author_key = "author-" + project_id;
    auto author = modplatform::modrinth_cache_read_string(client.cache_dir, author_key);
    if (!author) {
        author = author_from_members(client, project_id);
        if (author) modplatform::modrinth_cache_write_string(client.cache_dir, author_key, *author);
    }
    std::string url = client.endpoints.modrinth_site + "/project/" +
                      (project->slug.empty() ? project->id : project->slug);
    return ProjectDetail{
        std::move(project->id),   std::move(project->title),    std::move(project->description),
        std::move(project->body), std::move(project->icon_url), std::move(url),
        project->downloads,       author.value_or("")};
}

std::string curseforge_changelog(const modplatform::CurseforgeClient& client,
                                 std::string_view project_id, std::string_view version_id) {
    auto project = modplatform::path_segment(project_id);
    auto file = modplatform::path_segment(version_id);
    if (!project || !file) return std::string(kNoChangelog);
    auto text = modplatform::curseforge_get_text(client, modplatform::curseforge_api_base(client) +
                                                             "/mods/" + *project + "/files/" +
                                                             *file + "/changelog");
    if (!text || is_blank(*text)) return std::string(kNoChangelog);
    return std::move(*text);
}

ModInfo curseforge_mod_info(const InstanceContext& context, const std::string& project_id,
                            const std::optional<std::string>& version_id) {
    ModInfo info;
    auto client = curseforge_client_requiring_key(context);
    if (!client) return info;
    if (auto project = modplatform::curseforge_project(*client, project_id)) {
        info.title = std::move(project->title);
        info.description = std::move(project->description);
        info.icon_url = std::move(project->icon_url);
    }
    if (version_id) {
        if (auto file = modplatform::curseforge_resolve_file(*client, project_id, *version_id)) {
            info.version = std::move(file->version_number);
        }
    }
    return info;
}

ModInfo modrinth_mod_info(const InstanceContext& context, const std::string& project_id,
                          const std::optional<std::string>& version_id) {
    ModInfo info;
    const modplatform::ModrinthClient client = content_modrinth_client(context);
    if (auto project = modplatform::modrinth_project(client, project_id)) {
        info.title = std::move(project->title);
        info.description = std::move(project->description);
        info.icon_url = std::move(project->icon_url);
    }
    if (!version_id) return info;
    const std::string key = "v-" + *version_id;
    info.version = modplatform::modrinth_cache_read_string(client.cache_dir, key);
    if (info.version) return info;
    if (auto version = modrinth_api_version(client, *version_id)) {
        modplatform::modrinth_cache_write_string(client.cache_dir, key, version->version_number);
        info.version = std::move(version->version_number);
    }
    return info;
}

}  // namespace

CoreResult<ProjectDetail> fetch_project_detail(const InstanceContext& context,
                                               std::string_view project_id,
                                               std::string_view source) {
    const std::string id(project_id);
    if (is_curseforge_source(source)) return curseforge_detail(context, id);
    return modrinth_detail(context, id);
}

CoreResult<ProjectDetail> content_detail(const CoreContext& core, std::string_view instance_id,
                                         std::string_view project_id, std::string_view source) {
    return fetch_project_detail(instance_context(core, instance_id), project_id, source);
}

CoreResult<std::string> content_changelog(const CoreContext& core, std::string_view instance_id,
                                          std::string_view project_id, std::string_view version_id,
                                          std::string_view source) {
    const InstanceContext context = instance_context(core, instance_id);
    if (is_curseforge_source(source)) {
        auto client = curseforge_client_requiring_key(context);
        if (!client) return std::unexpected(std::move(client.error()));
        return curseforge_changelog(*client, project_id, version_id);
    }
    auto version = modrinth_api_version(content_modrinth_client(context), version_id);
    if (!version || !version->changelog || is_blank(*version->changelog)) {
        return std::string(kNoChangelog);
    }
    return std::move(*version->changelog);
}

ModInfo mod_info(const CoreContext& core, std::string_view instance_id, std::string_view source,
                 std::string_view project_id, const std::optional<std::string>& version_id) {
    const InstanceContext context = instance_context(core, instance_id);
    const std::string id(project_id);
    if (is_curseforge_source(source)) return curseforge_mod_info(context, id, version_id);
    return modrinth_mod_info(context, id, version_id);
}

}  // namespace vexora
