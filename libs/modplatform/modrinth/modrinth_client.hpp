#pragma once
// The launcher's client of the Modrinth v2 API: projects, version lists, version resolution
// with its cache, search and filter options, and the downloads every installer shares. Every
// operation blocks its calling thread; callers run them on worker threads, many at once with
// one client.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "modplatform/client/pacer.hpp"
#include "modplatform/client/pack_download.hpp"
#include "modplatform/error/pack_error.hpp"
#include "modplatform/records/modrinth_records.hpp"
#include "modplatform/records/platform_records.hpp"
#include "mossbell/download/digest_set.hpp"
#include "platform/endpoints.hpp"
#include "platform/http_client.hpp"
#include "runtime/progress.hpp"
#include "runtime/stop.hpp"

namespace modplatform {

struct ModrinthClient {
    std::filesystem::path cache_dir;  // shared/modrinth-cache of the data folder
    platform::HttpClient web_client;  // build_http_client's: User-Agent and time-out
    platform::Endpoints endpoints;    // modrinth_api: scheme and host; "/v2/..." is appended
    Pause pause = thread_pause();     // the waits between attempts
};

// Downloads ---------------------------------------------------------------------------------

// The whole body of `url`, in at most 4 attempts with pauses of 0.5, 1 and 1.5 s between them;
// only transport and read failures, 429, 5xx, empty and truncated bodies are retried. A body
// beyond kLargestPackBodyInMemory fails as it arrives. `on_progress` has the bytes received so
// far in the current attempt and the announced length (0: none).
PackResult<std::string> download_bytes_with_retry(const ModrinthClient& client,
                                                  const std::string& url,
                                                  const runtime::StopToken& stop,
                                                  const runtime::ProgressSink<>& on_progress);

// The digest verify_download_hash compares: the SHA-512 when there is one, else the SHA-1.
std::vector<mossbell::Digest> version_digests(const std::optional<std::string>& sha512,
                                              const std::optional<std::string>& sha1);

// The attempts of download_bytes_with_retry, streamed into a part file beside `target` whose
// `digests` are checked as bytes arrive (a mismatch is HashMismatch, not retried) and renamed
// over the target once they match. The lowercase SHA-512 of what was written.
PackResult<std::string> download_file_with_retry(const ModrinthClient& client,
                                                 const std::string& url,
                                                 const std::filesystem::path& target,
                                                 std::vector<mossbell::Digest> digests,
                                                 const runtime::StopToken& stop,
                                                 std::uint64_t limit = kLargestPackFile);

// The attempts of download_bytes_with_retry, streamed into a part file beside `target` and
// checked against `digests` as bytes arrive (a mismatch is HashMismatch, not retried), renamed
// over the target once they match and handed back open for reading from its start: the file
// read is the one checked, whatever later replaces or removes the target. For a pack's own
// archive, which may be hundreds of megabytes; `on_progress` as download_bytes_with_retry's.
PackResult<std::shared_ptr<std::FILE>> download_archive_with_retry(
    const ModrinthClient& client, const std::string& url, const std::filesystem::path& target,
    std::vector<mossbell::Digest> digests, const runtime::StopToken& stop,
    const runtime::ProgressSink<>& on_progress);

// Checks the bytes against the version's SHA-512 when it has one, else its SHA-1 (case
// ignored); a version with neither is accepted. "hash mismatch (corrupt download)" otherwise.
std::expected<void, std::string> verify_download_hash(const ResolvedVersion& version,
                                                      std::string_view bytes);

// Projects, versions and resolution ----------------------------------------------------------

// From the cache, else the API; nothing on any failure.
std::optional<ModrinthProject> modrinth_project(const ModrinthClient& client,
                                                const std::string& id_or_slug);
PackResult<std::vector<ResolvedVersion>> modrinth_project_versions(
    const ModrinthClient& client, const std::string& project_id, const std::string& game_version,
    const std::optional<std::string>& loader);
PackResult<std::vector<ResolvedVersion>> modrinth_all_versions(const ModrinthClient& client,
                                                               const std::string& project_id);
// Nothing when the version has no file. Cached under "ver-" + id.
PackResult<std::optional<ResolvedVersion>> modrinth_resolve_version(const ModrinthClient& client,
                                                                    const std::string& version_id);

// The primary file (else the first) with its hashes and the dependencies that name an id;
// nothing for a version without files.
std::optional<ResolvedVersion> modrinth_version_to_resolved(modrinth::ApiVersion version);
// Each version that has a file, in order.
std::vector<ResolvedVersion> collect_resolved_versions(std::vector<modrinth::ApiVersion> versions);
// A successful answer's body as one version, or the decoding text.
std::expected<modrinth::ApiVersion, std::string> modrinth_version_response(
    const platform::HttpResponse& response);

// One JSON string per key in the cache folder (project authors under "author-" + id).
std::optional<std::string> modrinth_cache_read_string(const std::filesystem::path& cache_dir,
                                                      std::string_view key);
void modrinth_cache_write_string(const std::filesystem::path& cache_dir, std::string_view key,
                                 std::string_view text);

// Search and filter options -------------------------------------------------------------------

// Never fails: a list that does not arrive is empty. Cached per project type.
FilterOptions modrinth_filter_options(const ModrinthClient& client,
                                      const std::string& project_type);
// One page of 20 hits. Without an instance the search is of modpacks.
PackResult<std::vector<SearchHit>> modrinth_search(const ModrinthClient& client,
                                                   const std::string& query,
                                                   const std::string& project_type,
                                                   const SearchFilters& filters,
                                                   std::uint32_t offset,
                                                   const std::optional<SearchInstance>& instance);
// The facet text of a search.
std::string modrinth_search_facets(std::string_view project_type,
                                   const std::optional<std::string>& default_loader,
                                   std::string_view game_version, const SearchFilters& filters);
// A successful search answer's hits, or the decoding text.
std::expected<std::vector<SearchHit>, std::string> modrinth_search_response(
    const platform::HttpResponse& response);

}  // namespace modplatform
