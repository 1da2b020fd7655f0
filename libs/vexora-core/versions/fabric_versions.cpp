/*
 * Sends one GET to a Fabric-style metadata service and turns its JSON array into version and
 * stable pairs. The game version becomes the end of the path, with its spaces encoded. Failures
 * split in two: a transport error or a status from 500 up becomes a Remote error, while other
 * statuses outside 200 to 299 and bodies that do not decode give an empty list.
 */
#include "vexora-core/versions/fabric_versions.hpp"

#include <fmt/format.h>

#include "json/codec.hpp"
#include "json/reader_kind.hpp"
#include "platform/http_status.hpp"
#include "vexora-core/core/text.hpp"
#include "vexora-core/versions/version_list_client.hpp"

namespace vexora {

std::string encode_path_spaces(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == ' ') {
            out += "%20";
        } else {
            out += c;
        }
    }
    return out;
}

CoreResult<std::vector<LoaderVersionEntry>> fetch_fabric_like_loader_list(
    std::string_view base, std::string_view game_version) {
    if (is_blank(game_version)) return std::vector<LoaderVersionEntry>{};
    std::string url = std::string(base) + "/" + encode_path_spaces(game_version);
    auto response =
        version_list_http_client().send({.method = "GET", .url = url, .headers = {}, .body = {}});
    // A service that cannot be reached, or is down, tells nothing about the version's builds.
    if (!response) return std::unexpected(CoreError::remote(response.error().message));
    if (response->status >= 500)
        return std::unexpected(CoreError::remote(
            fmt::format("GET {} -> {}", url, platform::status_text(response->status))));
    std::vector<LoaderVersionEntry> out;
    if (response->status < 200 || response->status > 299) return out;
    auto entries = json::read_text<std::vector<FabricGameEntry>>(
        response->body, json::text_options(json::ReaderKind::Body));
    // One malformed entry discards the whole list.
    if (!entries) return out;
    // The version text is moved out, so `entries` must not be read after this loop.
    for (auto& e : *entries)
        if (e.intermediary) out.push_back({std::move(e.loader.version), e.loader.stable});
    return out;
}

}  // namespace vexora
