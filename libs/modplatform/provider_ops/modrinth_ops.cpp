// Modrinth's row of the provider table.

#include <utility>

#include "modplatform/client/path_segment.hpp"
#include "modplatform/provider_ops/provider_ops.hpp"
#include "modplatform/records/modrinth_records.hpp"

namespace modplatform {

namespace {

const ModrinthClient& client_of(const ProviderClient& client) {
    return std::get<ModrinthClient>(client);
}

PlatformProject platform_project(ModrinthProject project) {
    return PlatformProject{std::move(project.id),
                           std::move(project.slug),
                           std::move(project.title),
                           std::move(project.description),
                           std::move(project.body),
                           std::move(project.icon_url),
                           std::nullopt,
                           project.downloads,
                           std::string()};
}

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
std::optional<platform::HttpResponse> api_get(const ModrinthClient& client,
                                              const std::string& path) {
    platform::HttpRequest request;
    request.url = client.endpoints.modrinth_api + path;
    auto response = client.web_client.send(request);
    if (!response || response->status < 200 || response->status > 299) return std::nullopt;
    return std::move(*response);
}

// The version as the API sends it; nothing for an id that names another path or any failure.
std::optional<modrinth::ApiVersion> api_version(const ModrinthClient& client,
                                                std::string_view version_id) {
    auto segment = path_segment(version_id);
    if (!segment) return std::nullopt;
    auto response = api_get(client, "/v2/version/" + *segment);
    if (!response) return std::nullopt;
    auto version = modrinth_version_response(*response);
    if (!version) return std::nullopt;
    return std::move(*version);
}

// The first member whose role is "owner", else the first member.
std::optional<std::string> author_from_members(const ModrinthClient& client,
                                               std::string_view project_id) {
    auto segment = path_segment(project_id);
    if (!segment) return std::nullopt;
    auto response = api_get(client, "/v2/project/" + *segment + "/members");
    if (!response) return std::nullopt;
    auto members = modrinth::deserialize_TeamMembers(response->body);
    if (!members || members->empty()) return std::nullopt;
    for (const auto& member : *members) {
        if (is_owner_role(member.role)) return member.user.username;
    }
    return members->front().user.username;
}

PackResult<std::vector<SearchHit>> search(const ProviderClient& client, const std::string& query,
                                          const std::string& project_type,
                                          const SearchFilters& filters, std::uint32_t offset,
                                          const std::optional<SearchInstance>& instance) {
    return modrinth_search(client_of(client), query, project_type, filters, offset, instance);
}

FilterOptions filters(const ProviderClient& client, const std::string& project_type) {
    return modrinth_filter_options(client_of(client), project_type);
}

std::optional<PlatformProject> project(const ProviderClient& client, const std::string& id) {
    auto found = modrinth_project(client_of(client), id);
    if (!found) return std::nullopt;
    return platform_project(std::move(*found));
}

std::optional<PlatformProject> detail(const ProviderClient& provider_client,
                                      const std::string& id) {
    const ModrinthClient& client = client_of(provider_client);
    auto found = project(provider_client, id);
    if (!found) return std::nullopt;
    // Keyed by the argument as given, so a slug and an id keep separate entries.
    const std::string author_key = "author-" + id;
    auto author = modrinth_cache_read_string(client.cache_dir, author_key);
    if (!author) {
        author = author_from_members(client, id);
        if (author) modrinth_cache_write_string(client.cache_dir, author_key, *author);
    }
    found->url = client.endpoints.modrinth_site + "/project/" +
                 (found->slug.empty() ? found->id : found->slug);
    found->author = author.value_or("");
    return found;
}

PackResult<std::vector<ResolvedVersion>> versions(const ProviderClient& client,
                                                  const std::string& project_id,
                                                  const std::string& game_version,
                                                  const std::optional<std::string>& loader) {
    return modrinth_project_versions(client_of(client), project_id, game_version, loader);
}

PackResult<std::vector<ResolvedVersion>> all_versions(const ProviderClient& client,
                                                      const std::string& project_id) {
    return modrinth_all_versions(client_of(client), project_id);
}

PackResult<std::optional<ResolvedVersion>> resolve(const ProviderClient& client, const std::string&,
                                                   const std::string& version_id) {
    return modrinth_resolve_version(client_of(client), version_id);
}

PackResult<std::optional<std::string>> file_address(const ProviderClient& client,
                                                    const std::string& project_id,
                                                    const std::string& version_id) {
    auto version = resolve(client, project_id, version_id);
    if (!version) return std::unexpected(std::move(version.error()));
    if (!*version) return std::optional<std::string>();
    return std::optional<std::string>(std::move((*version)->url));
}

std::optional<std::string> changelog(const ProviderClient& client, const std::string&,
                                     const std::string& version_id) {
    auto version = api_version(client_of(client), version_id);
    if (!version) return std::nullopt;
    return std::move(version->changelog);
}

std::optional<std::string> version_number(const ProviderClient& provider_client, const std::string&,
                                          const std::string& version_id) {
    const ModrinthClient& client = client_of(provider_client);
    const std::string key = "v-" + version_id;
    if (auto cached = modrinth_cache_read_string(client.cache_dir, key)) return cached;
    auto version = api_version(client, version_id);
    if (!version) return std::nullopt;
    modrinth_cache_write_string(client.cache_dir, key, version->version_number);
    return std::move(version->version_number);
}

}  // namespace

const ProviderOps& modrinth_ops() {
    static constexpr ProviderOps ops{
        .provider = Provider::Modrinth,
        .lists_per_filter = false,
        .names_datapack_loader = true,
        .search = search,
        .filters = filters,
        .project = project,
        .detail = detail,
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
