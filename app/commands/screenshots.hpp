#pragma once
// The reduced pictures of screenshots that the front end's screenshot views show.

#include "app/frame/command.hpp"

namespace app {

// `path`, `large`: answers the full path of the screenshot's thumbnail in the data folder's
// thumbnails folder, made there when missing.
std::expected<BlockingWork, std::string> screenshot_thumb_command(const Args& args,
                                                                  Services& services);

}  // namespace app
