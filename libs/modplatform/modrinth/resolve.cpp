/*
 * Turns a version id into a downloadable version, from the cache or else from the API with up to
 * four attempts. Failed transfers and busy statuses use up an attempt; a refused id, another bad
 * status or an undecodable body ends the call at once. The result has three outcomes: an error, a
 * version, or success holding nothing.
 */
#include <chrono>

#include "modplatform/client/answer_cache.hpp"
#include "modplatform/client/path_segment.hpp"
#include "modplatform/modrinth/api_request.hpp"
#include "modplatform/modrinth/modrinth_client.hpp"
#include "platform/http_status.hpp"

namespace modplatform {

namespace {

using namespace modrinth_detail;

// The schedule of the downloads: 4 attempts, pauses of 0.5, 1 and 1.5 s between them.
constexpr int kAttempts = 4;
constexpr std::chrono::milliseconds kPauseStep{500};

}  // namespace

PackResult<std::optional<ResolvedVersion>> modrinth_resolve_version(const ModrinthClient& client,
                                                                    const std::string& version_id) {
    // Project entries share this folder and suffix under their bare id, so the prefix keeps
    // project "abc" and version "abc" apart.
    const std::string key = "ver-" + version_id;
    if (auto cached = read_cache_entry(client.cache_dir, key, kModrinthCacheSuffix)) {
        if (auto version = deserialize_ResolvedVersion(*cached)) return std::move(*version);
    }
    // Refused at once: asking again would be refused the same way.
    auto segment = path_segment(version_id);
    if (!segment) return std::unexpected(std::move(segment.error()));
    const std::string url = api_url(client, "/v2/version/" + *segment);

    // What the caller sees once the attempts are used up: the failure of the last one.
    PackwizError last = PackwizError::network("version -> no attempt made");
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // The first attempt goes out at once; attempts 1, 2 and 3 wait 500, 1000 and 1500 ms. No
        // pause follows the last failure.
        if (attempt > 0) client.pause(kPauseStep * attempt);
        auto response = get(client, url);
        if (!response) {
            last = std::move(response.error());
            continue;
        }
        const long status = response->status;
        if (is_busy(status)) {
            last = status_failure("version", status);
            continue;
        }
        if (!platform::is_success_status(status))
            return std::unexpected(status_failure("version", status));
        auto version = modrinth_version_response(*response);
        if (!version) return std::unexpected(PackwizError::network(std::move(version.error())));
        auto resolved = modrinth_version_to_resolved(std::move(*version));
        // A version without files resolves to nothing. That is returned as a success but not
        // stored, so a later call asks the API again.
        if (resolved) {
            write_cache_entry(client.cache_dir, key, kModrinthCacheSuffix,
                              serialize_ResolvedVersion(*resolved));
        }
        return resolved;
    }
    return std::unexpected(std::move(last));
}

}  // namespace modplatform
