/*
 * Answers the image cache and cache folder commands with closures that do the file work when they
 * are run. Each handler first copies the data folder's path, and the image handlers their sources
 * too, so a closure holds no reference to args or services. cache_images fills the folder that
 * cached_image looks in, and both derive it from the data folder through image_cache_dir.
 */
#include "app/commands/cache.hpp"

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/path_text.hpp"
#include "utf8/utf8_text.hpp"
#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/core/text.hpp"
#include "vexora-core/image_cache/cache_folders.hpp"
#include "vexora-core/image_cache/image_cache.hpp"

namespace app {

namespace {

// The full path as text; bytes that are not UTF-8 become U+FFFD.
std::string path_text(const std::filesystem::path& path) {
    // The replacement cannot be undone: text that contains U+FFFD may no longer name the file it
    // came from.
    return utf8::lossy(platform::path_text(path));
}

}  // namespace

Deferred<std::optional<std::string>> cached_image_handler(const CachedImageArgs& args,
                                                          Services& services) {
    auto data_dir = services.state.core.data_dir;
    return [data_dir, source = args.value]() -> Answer<std::optional<std::string>> {
        auto found = vexora::cached_image_path(vexora::image_cache_dir(data_dir), source);
        // A source with no cached path answers null, which the caller can tell apart from a
        // failure.
        if (!found) return std::nullopt;
        return path_text(*found);
    };
}

Deferred<void> cache_images_handler(const CacheImagesArgs& args, Services& services) {
    auto data_dir = services.state.core.data_dir;
    return [data_dir, sources = args.values]() -> Answer<void> {
        auto cache_dir = vexora::image_cache_dir(data_dir);
        // One at a time: a repeated source then finds its copy fresh.
        for (const auto& source : sources) {
            if (vexora::is_blank(source)) continue;
            (void)vexora::cache_image(cache_dir, source, data_dir);
        }
        // Answers success even if some sources could not be cached: the result of cache_image is
        // dropped, so one bad source does not stop those after it.
        return {};
    };
}

Deferred<std::uint64_t> cache_size_handler(const NoArgs&, Services& services) {
    auto data_dir = services.state.core.data_dir;
    return [data_dir]() -> Answer<std::uint64_t> { return vexora::cache_total_size(data_dir); };
}

Deferred<std::uint64_t> clear_cache_handler(const NoArgs&, Services& services) {
    auto data_dir = services.state.core.data_dir;
    // Clearing can fail, so its result passes through answer(); the size above is returned
    // directly as a number.
    return [data_dir]() { return answer(vexora::clear_caches(data_dir)); };
}

}  // namespace app
