#include "app/commands/cache.hpp"

#include <cstdint>
#include <optional>
#include <vector>

#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/core/text.hpp"
#include "vexora-core/image_cache/cache_folders.hpp"
#include "vexora-core/image_cache/image_cache.hpp"

namespace app {

namespace {

// The full path as text; bytes that are not UTF-8 become U+FFFD.
std::string path_text(const std::filesystem::path& path) {
    return vexora::utf8_lossy(path.native());
}

}  // namespace

std::expected<BlockingWork, std::string> cached_image_command(const Args& args,
                                                              Services& services) {
    auto read = args.read(key<std::string>("value"));
    if (!read) return std::unexpected(read.error());
    auto data_dir = services.state.core.data_dir;
    return [data_dir, source = std::get<0>(std::move(*read))]() -> CommandResult {
        auto found = vexora::cached_image_path(vexora::image_cache_dir(data_dir), source);
        if (!found) return ok_null();
        return ok(path_text(*found));
    };
}

std::expected<BlockingWork, std::string> cache_images_command(const Args& args,
                                                              Services& services) {
    auto read = args.read(key<std::vector<std::string>>("values"));
    if (!read) return std::unexpected(read.error());
    auto data_dir = services.state.core.data_dir;
    return [data_dir, sources = std::get<0>(std::move(*read))]() -> CommandResult {
        auto cache_dir = vexora::image_cache_dir(data_dir);
        // One at a time: a repeated source then finds its copy fresh.
        for (const auto& source : sources) {
            if (vexora::is_blank(source)) continue;
            (void)vexora::cache_image(cache_dir, source, data_dir);
        }
        return ok_null();
    };
}

std::expected<BlockingWork, std::string> cache_size_command(const Args&, Services& services) {
    auto data_dir = services.state.core.data_dir;
    return [data_dir]() -> CommandResult { return ok(vexora::cache_total_size(data_dir)); };
}

std::expected<BlockingWork, std::string> clear_cache_command(const Args&, Services& services) {
    auto data_dir = services.state.core.data_dir;
    return [data_dir]() -> CommandResult { return answer(vexora::clear_caches(data_dir)); };
}

}  // namespace app
