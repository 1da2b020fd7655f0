/*
 * Fetches a project's versions and turns the API's records into ResolvedVersion values. Both
 * public fetch functions differ only in the query they hand to fetch_versions, which sends the
 * request, checks the status, decodes the body and passes the list on for conversion. Conversion
 * picks one file per version and drops versions that have none.
 */
#include "modplatform/client/path_segment.hpp"
#include "modplatform/modrinth/api_request.hpp"
#include "modplatform/modrinth/modrinth_client.hpp"
#include "platform/http_status.hpp"

namespace modplatform {

namespace {

using namespace modrinth_detail;

// A JSON array of one text by plain assembly, as the API's filter takes it: not escaped.
std::string one_text_array(std::string_view text) { return "[\"" + std::string(text) + "\"]"; }

// Each step returns its own error at once, so conversion only sees a decoded body from a
// successful status. The id goes through path_segment before it is joined into the path, and a
// refusal there means no request is sent.
PackResult<std::vector<ResolvedVersion>> fetch_versions(const ModrinthClient& client,
                                                        const std::string& project_id,
                                                        const platform::QueryPairs& query) {
    auto segment = path_segment(project_id);
    if (!segment) return std::unexpected(std::move(segment.error()));
    auto response = get(client, api_url(client, "/v2/project/" + *segment + "/version", query));
    if (!response) return std::unexpected(std::move(response.error()));
    if (!platform::is_success_status(response->status)) {
        return std::unexpected(status_failure("versions", response->status));
    }
    auto versions = modrinth::deserialize_ApiVersions(response->body);
    // The decoder's own error is replaced by the fixed decode text, so callers see a Network error
    // without parse details.
    if (!versions) return std::unexpected(PackwizError::network(std::string(kDecodeFailure)));
    return collect_resolved_versions(std::move(*versions));
}

}  // namespace

PackResult<std::vector<ResolvedVersion>> modrinth_project_versions(
    const ModrinthClient& client, const std::string& project_id, const std::string& game_version,
    const std::optional<std::string>& loader) {
    platform::QueryPairs query{{"game_versions", one_text_array(game_version)}};
    // Without a loader the pair is left out altogether, so versions for any loader come back. With
    // "fabric" the value sent is ["fabric"].
    if (loader) query.emplace_back("loaders", one_text_array(*loader));
    return fetch_versions(client, project_id, query);
}

PackResult<std::vector<ResolvedVersion>> modrinth_all_versions(const ModrinthClient& client,
                                                               const std::string& project_id) {
    return fetch_versions(client, project_id, {});
}

std::optional<ResolvedVersion> modrinth_version_to_resolved(modrinth::ApiVersion version) {
    // There is nothing to download without a file, and front() below needs a non-empty list.
    if (version.files.empty()) return std::nullopt;
    // The first file is the fallback when none is marked primary; otherwise the first primary one
    // wins. The pointer refers into version.files, so that vector must stay untouched while other
    // fields are moved out.
    const modrinth::ApiFile* chosen = &version.files.front();
    for (const auto& file : version.files) {
        if (file.primary) {
            chosen = &file;
            break;
        }
    }
    ResolvedVersion resolved;
    resolved.version_id = std::move(version.id);
    resolved.version_number = std::move(version.version_number);
    resolved.filename = chosen->filename;
    resolved.url = chosen->url;
    resolved.sha512 = chosen->hashes.sha512;
    resolved.sha1 = chosen->hashes.sha1;
    resolved.game_versions = std::move(version.game_versions);
    resolved.loaders = std::move(version.loaders);
    for (auto& dep : version.dependencies) {
        // A dependency that names neither a project nor a version cannot be looked up, so it is
        // skipped. Of the kept ones, only the exact type "required" sets the flag; "optional", for
        // example, gives false.
        if (!dep.project_id && !dep.version_id) continue;
        resolved.dependencies.push_back(VersionDep{std::move(dep.project_id),
                                                   std::move(dep.version_id),
                                                   dep.dependency_type == "required"});
    }
    resolved.manual_only = false;
    return resolved;
}

// Keeps the input order, but the result may be shorter: three versions of which one has no files
// give two.
std::vector<ResolvedVersion> collect_resolved_versions(std::vector<modrinth::ApiVersion> versions) {
    std::vector<ResolvedVersion> out;
    out.reserve(versions.size());
    for (auto& version : versions) {
        if (auto resolved = modrinth_version_to_resolved(std::move(version))) {
            out.push_back(std::move(*resolved));
        }
    }
    return out;
}

// Decodes the body alone and does not look at response.status. The error is plain text, leaving
// the caller to wrap it.
std::expected<modrinth::ApiVersion, std::string> modrinth_version_response(
    const platform::HttpResponse& response) {
    auto version = modrinth::deserialize_ApiVersion(response.body);
    if (!version) return std::unexpected(std::string(kDecodeFailure));
    return std::move(*version);
}

}  // namespace modplatform
