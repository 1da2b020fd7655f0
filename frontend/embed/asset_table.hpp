#pragma once
// The table that the build generates from the front end's files (cmake/embed_assets.cmake).

#include <span>
#include <string_view>

namespace frontend::assets {

struct TableEntry {
    std::string_view path;
    std::string_view mime;
    std::string_view bytes;
};

// Sorted by path, byte for byte.
std::span<const TableEntry> table();

std::string_view policy();

}  // namespace frontend::assets
