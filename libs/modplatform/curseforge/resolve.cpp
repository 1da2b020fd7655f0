/*
 * Resolves one file of one project to a ResolvedVersion, from the cache or with a single request.
 * The fetched record goes through the same conversion as file lists, so both give alike results,
 * and is stored before it is returned.
 */
#include "modplatform/client/answer_cache.hpp"
#include "modplatform/client/path_segment.hpp"
#include "modplatform/curseforge/curseforge_client.hpp"

namespace modplatform {

PackResult<ResolvedVersion> curseforge_resolve_file(const CurseforgeClient& client,
                                                    const std::string& project_id,
                                                    const std::string& file_id) {
    const std::string key = "f-" + project_id + "-" + file_id;
    // A missing or undecodable entry falls through to the request, whose result is then written
    // under the same key.
    if (auto cached = read_cache_entry(client.cache_dir, key, kCurseforgeCacheSuffix)) {
        if (auto version = deserialize_ResolvedVersion(*cached)) return std::move(*version);
    }
    // Both ids must pass as path segments before anything is sent.
    auto project = path_segment(project_id);
    if (!project) return std::unexpected(std::move(project.error()));
    auto file = path_segment(file_id);
    if (!file) return std::unexpected(std::move(file.error()));
    auto answer = curseforge_get<curseforge::DataWrap<curseforge::ApiFile>>(
        client, curseforge_api_base(client) + "/mods/" + *project + "/files/" + *file, {},
        curseforge::deserialize_FileAnswer);
    if (!answer) return std::unexpected(std::move(answer.error()));
    auto version =
        curseforge_file_to_resolved(client.endpoints.curseforge_cdn, std::move(answer->data));
    curseforge_cache_write_resolved(client.cache_dir, key, version);
    return version;
}

// Entries are found again only under the key form that curseforge_resolve_file reads, such as
// "f-7-1234" for project 7 and file 1234, and with the same suffix.
void curseforge_cache_write_resolved(const std::filesystem::path& cache_dir, std::string_view key,
                                     const ResolvedVersion& version) {
    write_cache_entry(cache_dir, key, kCurseforgeCacheSuffix, serialize_ResolvedVersion(version));
}

}  // namespace modplatform
