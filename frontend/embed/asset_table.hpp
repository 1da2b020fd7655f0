#pragma once
// The table that the build generates from the front end's files (vexora-embed-assets).

#include <cstddef>
#include <span>
#include <string_view>

namespace frontend::assets {

struct TableEntry {
    std::string_view path;
    std::string_view mime;
    std::string_view stored;  // one Brotli stream
    std::size_t size;         // decoded
};

// The content-security hashes of one HTML page's inline scripts.
struct PageScripts {
    std::string_view page;
    std::span<const std::string_view> hashes;
};

// Sorted by path, byte for byte.
std::span<const TableEntry> table();

// One entry per HTML page, sorted by path.
std::span<const PageScripts> page_scripts();

std::string_view policy();

}  // namespace frontend::assets
