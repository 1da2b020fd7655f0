/*
 * Measures and empties a fixed set of cache folders below one data folder. Counting and clearing
 * both walk the list from cache_folders, so what gets counted is also what gets removed. Clearing
 * ends with a new count, so its answer comes from the disk and is not an assumed zero.
 */
#include "vexora-core/image_cache/cache_folders.hpp"

#include "vexora-core/core/data_dir.hpp"

namespace vexora {

namespace fs = std::filesystem;

std::array<fs::path, 3> cache_folders(const fs::path& data_dir) {
    return {modrinth_cache_dir(data_dir), curseforge_cache_dir(data_dir),
            image_cache_dir(data_dir)};
}

std::uint64_t dir_size(const fs::path& folder) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    // A folder that does not exist ends here with 0, so callers need no existence check.
    if (ec) return 0;
    std::uint64_t total = 0;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        // symlink_status describes the link itself, where status would describe its target and let
        // the recursion leave the folder.
        auto kind = it->symlink_status(ec).type();
        if (ec) continue;
        if (kind == fs::file_type::symlink) continue;
        if (kind == fs::file_type::directory) {
            total += dir_size(it->path());
            continue;
        }
        auto size = it->file_size(ec);
        if (!ec) total += size;
    }
    return total;
}

std::uint64_t cache_total_size(const fs::path& data_dir) {
    std::uint64_t total = 0;
    for (const auto& folder : cache_folders(data_dir)) total += dir_size(folder);
    return total;
}

CoreResult<std::uint64_t> clear_caches(const fs::path& data_dir) {
    for (const auto& folder : cache_folders(data_dir)) {
        std::error_code ec;
        auto kind = fs::status(folder, ec).type();
        // A folder that is already gone is skipped here, so clearing twice succeeds.
        if (ec) continue;
        // Removing a folder, never a file that stands in its place.
        if (kind != fs::file_type::directory)
            ec = std::make_error_code(std::errc::not_a_directory);
        else
            fs::remove_all(folder, ec);
        if (ec) return std::unexpected(CoreError::io(folder, ec));
    }
    return cache_total_size(data_dir);
}

}  // namespace vexora
