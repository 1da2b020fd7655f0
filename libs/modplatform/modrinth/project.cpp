/*
 * Looks up one project by id or slug, first in the cache folder and then with a single request.
 * Only an answer that decodes is written back, so a failed lookup leaves no entry behind and the
 * next call asks again.
 */
#include "modplatform/client/answer_cache.hpp"
#include "modplatform/client/path_segment.hpp"
#include "modplatform/modrinth/api_request.hpp"
#include "modplatform/modrinth/modrinth_client.hpp"
#include "platform/http_status.hpp"

namespace modplatform {

using namespace modrinth_detail;

std::optional<ModrinthProject> modrinth_project(const ModrinthClient& client,
                                                const std::string& id_or_slug) {
    if (auto cached = read_cache_entry(client.cache_dir, id_or_slug, kModrinthCacheSuffix)) {
        // An entry that does not decode counts as a miss: the request below fetches the project
        // again and the write replaces the entry.
        if (auto project = deserialize_ModrinthProject(*cached)) return std::move(*project);
    }
    // The details only decorate a screen: every failure gives nothing.
    auto segment = path_segment(id_or_slug);
    if (!segment) return std::nullopt;
    auto response = get(client, api_url(client, "/v2/project/" + *segment));
    if (!response || !platform::is_success_status(response->status)) return std::nullopt;
    auto project = deserialize_ModrinthProject(response->body);
    if (!project) return std::nullopt;
    write_cache_entry(client.cache_dir, id_or_slug, kModrinthCacheSuffix,
                      serialize_ModrinthProject(*project));
    return std::move(*project);
}

}  // namespace modplatform
