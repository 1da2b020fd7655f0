#pragma once
// The lookup behind find_embedded_asset, over any table laid out like the generated one.

#include <optional>
#include <span>
#include <string_view>

#include "frontend/embed/asset_table.hpp"
#include "frontend/embed/embedded_assets.hpp"

namespace frontend {

// Binary search by exact path in a table sorted byte for byte, then a fresh decode.
std::optional<EmbeddedFile> look_up_asset(std::span<const assets::TableEntry> table,
                                          std::string_view path);

}  // namespace frontend
