#include "frontend/embed/embedded_assets.hpp"

#include <algorithm>

#include "frontend/embed/asset_table.hpp"

namespace frontend {

std::optional<EmbeddedAsset> find_embedded_asset(std::string_view path) {
    const auto entries = assets::table();
    const auto found = std::ranges::lower_bound(entries, path, {}, &assets::TableEntry::path);
    if (found == entries.end() || found->path != path) return std::nullopt;
    return EmbeddedAsset{found->mime, found->bytes};
}

std::vector<std::string_view> embedded_asset_paths() {
    std::vector<std::string_view> paths;
    for (const auto& entry : assets::table()) paths.push_back(entry.path);
    return paths;
}

std::string_view content_security_policy() { return assets::policy(); }

}  // namespace frontend
