// CurseForge's row of the provider table.

#include <utility>

#include "modplatform/client/path_segment.hpp"
#include "modplatform/provider_ops/provider_ops.hpp"

namespace modplatform {

namespace {

const CurseforgeClient& client_of(const ProviderClient& client) {
    return std::get<CurseforgeClient>(client);
}

PackResult<std::vector<SearchHit>> search(const ProviderClient& client, const std::string& query,
                                          const std::string& project_type,
                                          const SearchFilters& filters, std::uint32_t offset,
                                          const std::optional<SearchInstance>& instance) {
    return curseforge_search(client_of(client), query, project_type, filters, offset, instance);
}

FilterOptions filters(const ProviderClient& client, const std::string& project_type) {
    return curseforge_filter_options(client_of(client), project_type);
}

// The project record carries its page and author already, so the detail is the project.
std::optional<PlatformProject> project(const ProviderClient& client, const std::string& id) {
    auto found = curseforge_project(client_of(client), id);
    if (!found) return std::nullopt;
    return PlatformProject{
        std::move(found->id),          std::move(found->slug), std::move(found->title),
        std::move(found->description), std::move(found->body), std::move(found->icon_url),
        std::move(found->url),         found->downloads,       std::move(found->author)};
}

PackResult<std::vector<ResolvedVersion>> versions(const ProviderClient& client,
                                                  const std::string& project_id,
                                                  const std::string& game_version,
                                                  const std::optional<std::string>& loader) {
    return curseforge_list_files(client_of(client), project_id, game_version, loader);
}

PackResult<std::vector<ResolvedVersion>> all_versions(const ProviderClient& client,
                                                      const std::string& project_id) {
    // No game version or loader filter: the first page of 50, sorted by id text.
    return curseforge_list_files(client_of(client), project_id, "", std::nullopt);
}

PackResult<std::optional<ResolvedVersion>> resolve(const ProviderClient& client,
                                                   const std::string& project_id,
                                                   const std::string& version_id) {
    auto file = curseforge_resolve_file(client_of(client), project_id, version_id);
    if (!file) return std::unexpected(std::move(file.error()));
    return std::optional<ResolvedVersion>(std::move(*file));
}

PackResult<std::optional<std::string>> file_address(const ProviderClient& client,
                                                    const std::string& project_id,
                                                    const std::string& version_id) {
    auto file = curseforge_resolve_file(client_of(client), project_id, version_id);
    if (!file) return std::unexpected(std::move(file.error()));
    return std::optional<std::string>(std::move(file->url));
}

std::optional<std::string> changelog(const ProviderClient& provider_client,
                                     const std::string& project_id, const std::string& version_id) {
    const CurseforgeClient& client = client_of(provider_client);
    auto project = path_segment(project_id);
    auto file = path_segment(version_id);
    if (!project || !file) return std::nullopt;
    auto text = curseforge_get_text(client, curseforge_api_base(client) + "/mods/" + *project +
                                                "/files/" + *file + "/changelog");
    if (!text) return std::nullopt;
    return std::move(*text);
}

std::optional<std::string> version_number(const ProviderClient& client,
                                          const std::string& project_id,
                                          const std::string& version_id) {
    auto file = curseforge_resolve_file(client_of(client), project_id, version_id);
    if (!file) return std::nullopt;
    return std::move(file->version_number);
}

}  // namespace

const ProviderOps& curseforge_ops() {
    static constexpr ProviderOps ops{
        .provider = Provider::Curseforge,
        .lists_per_filter = true,
        .names_datapack_loader = false,
        .search = search,
        .filters = filters,
        .project = project,
        .detail = project,
        .versions = versions,
        .all_versions = all_versions,
        .resolve = resolve,
        .file_address = file_address,
        .changelog = changelog,
        .version_number = version_number,
    };
    return ops;
}

}  // namespace modplatform
