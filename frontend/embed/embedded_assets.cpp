#include "frontend/embed/embedded_assets.hpp"

#include <algorithm>

#include "frontend/embed/asset_lookup.hpp"
#include "frontend/embed/asset_table.hpp"
#include "frontend/embed/brotli_decode.hpp"

namespace frontend {

std::optional<EmbeddedFile> look_up_asset(std::span<const assets::TableEntry> table,
                                          std::string_view path) {
    const auto found = std::ranges::lower_bound(table, path, {}, &assets::TableEntry::path);
    if (found == table.end() || found->path != path) return std::nullopt;
    auto bytes = decode_brotli(found->stored, found->size);
    if (!bytes || bytes->size() != found->size) return std::nullopt;
    return EmbeddedFile{found->mime, std::move(*bytes)};
}

std::optional<EmbeddedFile> find_embedded_asset(std::string_view path) {
    return look_up_asset(assets::table(), path);
}

std::vector<StoredFile> embedded_asset_files() {
    std::vector<StoredFile> files;
    for (const auto& entry : assets::table()) files.push_back({entry.path, entry.stored});
    return files;
}

std::string_view content_security_policy() { return assets::policy(); }

AssetProvider::AssetProvider(std::vector<std::string> global_script_hashes)
    : global_(std::move(global_script_hashes)) {}

std::vector<std::string> AssetProvider::content_security_hashes(std::string_view page) const {
    std::vector<std::string> hashes = global_;
    const auto pages = assets::page_scripts();
    const auto found = std::ranges::lower_bound(pages, page, {}, &assets::PageScripts::page);
    if (found != pages.end() && found->page == page)
        for (const auto hash : found->hashes) hashes.emplace_back(hash);
    return hashes;
}

}  // namespace frontend
