/*
 * Downloads the version manifest with one GET, decodes it into `MojManifest` and moves the wanted
 * entries out as id and kind pairs. A transport error, a status outside 200 to 299 and a body that
 * does not decode each end the call with a Remote error, so an empty list means the manifest was
 * read and had no matching entry.
 */
#include "vexora-core/versions/game_versions.hpp"

#include <fmt/format.h>

#include "json/codec.hpp"
#include "json/reader_kind.hpp"
#include "mossbell/moj/manifest_source.hpp"
#include "vexora-core/versions/version_list_client.hpp"

namespace vexora {

CoreResult<std::vector<GameVersionEntry>> list_game_versions(const platform::Endpoints& endpoints,
                                                             bool include_snapshots) {
    std::string url = mossbell::version_manifest_url(endpoints);
    auto response =
        version_list_http_client().send({.method = "GET", .url = url, .headers = {}, .body = {}});
    if (!response) return std::unexpected(CoreError::remote(response.error().message));
    if (response->status < 200 || response->status > 299)
        return std::unexpected(CoreError::remote(
            fmt::format("{} -> {}", url, platform::status_text(response->status))));
    auto manifest =
        json::read_text<MojManifest>(response->body, json::text_options(json::ReaderKind::Body));
    if (!manifest)
        return std::unexpected(
            CoreError::remote(fmt::format("decode {}: {}", url, manifest.error().to_string())));

    std::vector<GameVersionEntry> out;
    // The type is compared exactly, so "Release" does not count as a release.
    for (auto& v : manifest->versions)
        if (include_snapshots || v.type == "release")
            out.push_back({std::move(v.id), std::move(v.type)});
    return out;
}

}  // namespace vexora
