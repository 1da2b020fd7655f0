#pragma once
// The commands that look after the rebuildable caches of the data folder: the image cache's
// copies, and the size and clearing of the three cache folders.

#include "app/frame/command.hpp"

namespace app {

std::expected<BlockingWork, std::string> cached_image_command(const Args& args, Services& services);
std::expected<BlockingWork, std::string> cache_images_command(const Args& args, Services& services);
std::expected<BlockingWork, std::string> cache_size_command(const Args& args, Services& services);
std::expected<BlockingWork, std::string> clear_cache_command(const Args& args, Services& services);

}  // namespace app
