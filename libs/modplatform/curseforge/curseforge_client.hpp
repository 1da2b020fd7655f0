#pragma once
// The launcher's client of the CurseForge v1 API (or a keyless proxy serving the same paths):
// one paced request procedure, file lists and resolution, filter options, search, project
// details and the file CDN address. Every operation blocks its calling thread.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "modplatform/client/pacer.hpp"
#include "modplatform/error/pack_error.hpp"
#include "modplatform/records/curseforge_records.hpp"
#include "modplatform/records/platform_records.hpp"
#include "platform/endpoints.hpp"
#include "platform/http_client.hpp"
#include "platform/url_encoding.hpp"

namespace modplatform {

struct CurseforgeClient {
    std::filesystem::path cache_dir;         // shared/curseforge-cache of the data folder
    std::string api_key;                     // possibly empty; never logged or shown
    platform::HttpClient web_client;         // build_http_client's
    platform::Endpoints endpoints;           // curseforge_api, curseforge_proxy, curseforge_cdn
    std::shared_ptr<CurseforgePacer> pacer;  // the application's one pacing
};

// Request core ---------------------------------------------------------------------------------

// The API base when the key, trimmed, is not empty; else the keyless proxy base (empty when the
// build names none).
std::string curseforge_api_base(const CurseforgeClient& client);
// Retry-After of a 429 as whole seconds, at most 10; nothing when absent or not plain digits.
std::optional<std::chrono::seconds> retry_after_secs(const platform::HttpResponse& response);

// GET `url` with the query pairs: paced, up to 5 tries on 429, any other failure at once. The
// body decoded by `decode`, whose failure reads "error decoding response body".
PackResult<std::string> curseforge_get_body(const CurseforgeClient& client, const std::string& url,
                                            const platform::QueryPairs& query);
template <class T, class Decode>
PackResult<T> curseforge_get(const CurseforgeClient& client, const std::string& url,
                             const platform::QueryPairs& query, Decode decode) {
    auto body = curseforge_get_body(client, url, query);
    if (!body) return std::unexpected(std::move(body.error()));
    auto decoded = decode(*body);
    if (!decoded) return std::unexpected(PackwizError::network("error decoding response body"));
    return std::move(*decoded);
}

PackResult<curseforge::ApiFiles> curseforge_get_files(const CurseforgeClient& client,
                                                      const std::string& url,
                                                      const platform::QueryPairs& query);
// The "data" string of the answer, unchanged.
PackResult<std::string> curseforge_get_text(const CurseforgeClient& client, const std::string& url);

// Files ----------------------------------------------------------------------------------------

// forge 1, fabric 4, quilt 5, neoforge 6 (ASCII case ignored); nothing for any other name.
std::optional<std::uint32_t> curseforge_mod_loader_type(std::string_view loader);
// The first page (50) of a mod's files, by file id text descending.
PackResult<std::vector<ResolvedVersion>> curseforge_list_files(
    const CurseforgeClient& client, const std::string& mod_id, const std::string& game_version,
    const std::optional<std::string>& loader);
ResolvedVersion curseforge_file_to_resolved(std::string_view cdn_base, curseforge::ApiFile file);
std::vector<ResolvedVersion> curseforge_files_to_resolved(std::string_view cdn_base,
                                                          std::vector<curseforge::ApiFile> files);

// The file's address on the CDN: base + "/files/" + id / 1000 + "/" + id % 1000 + "/" + name.
std::string curseforge_cdn_url(std::string_view cdn_base, std::int64_t file_id,
                               std::string_view file_name);

// Resolution, filter options, search, project ---------------------------------------------------

// From the cache ("f-{project}-{file}"), else the API; stored after a fetch.
PackResult<ResolvedVersion> curseforge_resolve_file(const CurseforgeClient& client,
                                                    const std::string& project_id,
                                                    const std::string& file_id);
void curseforge_cache_write_resolved(const std::filesystem::path& cache_dir, std::string_view key,
                                     const ResolvedVersion& version);

// Never fails: request failures leave lists empty. Cached per kind once categories arrived.
FilterOptions curseforge_filter_options(const CurseforgeClient& client, const std::string& kind);

// One page of 20 hits. Without an instance the search is of modpacks (kind "modpack").
PackResult<std::vector<SearchHit>> curseforge_search(const CurseforgeClient& client,
                                                     const std::string& query,
                                                     const std::string& kind,
                                                     const SearchFilters& filters,
                                                     std::uint32_t offset,
                                                     const std::optional<SearchInstance>& instance);
PackResult<curseforge::SearchResponse> curseforge_search_request(const CurseforgeClient& client,
                                                                 const std::string& url,
                                                                 const platform::QueryPairs& query);
SearchHit curseforge_mod_to_hit(curseforge::ApiMod mod, std::string_view kind);

// From the cache ("p-{id}"), else the project and its description (which may fail alone).
PackResult<CurseforgeProject> curseforge_project(const CurseforgeClient& client,
                                                 const std::string& project_id);

}  // namespace modplatform
