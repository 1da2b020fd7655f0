#include "vexora-core/versions/fabric_versions.hpp"

#include "json/codec.hpp"
#include "json/reader_kind.hpp"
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

std::vector<LoaderVersionEntry> fetch_fabric_like_loader_list(std::string_view base,
                                                              std::string_view game_version) {
    if (is_blank(game_version)) return {};
    std::string url = std::string(base) + "/" + encode_path_spaces(game_version);
    auto response =
        version_list_http_client().send({.method = "GET", .url = url, .headers = {}, .body = {}});
    if (!response || response->status < 200 || response->status > 299) return {};
    auto entries = json::read_text<std::vector<FabricGameEntry>>(
        response->body, json::text_options(json::ReaderKind::Body));
    if (!entries) return {};
    std::vector<LoaderVersionEntry> out;
    for (auto& e : *entries)
        if (e.intermediary) out.push_back({std::move(e.loader.version), e.loader.stable});
    return out;
}

}  // namespace vexora
