#pragma once
// The commands that look after the rebuildable caches of the data folder: the image cache's
// copies, and the size and clearing of the three cache folders.

#include "app/frame/command.hpp"

namespace app {

struct CachedImageArgs {
    std::string value;
};

struct CacheImagesArgs {
    std::vector<std::string> values;
};

Deferred<std::optional<std::string>> cached_image_handler(const CachedImageArgs& args,
                                                          Services& services);
inline constexpr AsyncCommand cached_image_command{cached_image_handler};
Deferred<void> cache_images_handler(const CacheImagesArgs& args, Services& services);
inline constexpr AsyncCommand cache_images_command{cache_images_handler};
Deferred<std::uint64_t> cache_size_handler(const NoArgs& args, Services& services);
inline constexpr AsyncCommand cache_size_command{cache_size_handler};
Deferred<std::uint64_t> clear_cache_handler(const NoArgs& args, Services& services);
inline constexpr AsyncCommand clear_cache_command{clear_cache_handler};

}  // namespace app

template <>
struct json::Record<app::CachedImageArgs> {
    static constexpr auto fields =
        std::tuple{json::field("value", &app::CachedImageArgs::value, json::Presence::Required)};
};

template <>
struct json::Record<app::CacheImagesArgs> {
    static constexpr auto fields =
        std::tuple{json::field("values", &app::CacheImagesArgs::values, json::Presence::Required)};
};
