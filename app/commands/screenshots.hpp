#pragma once
// The reduced pictures of screenshots that the front end's screenshot views show.

#include "app/frame/command.hpp"

namespace app {

struct ScreenshotThumbArgs {
    std::string path;
    bool large;
};

// `path`, `large`: answers the full path of the screenshot's thumbnail in the data folder's
// thumbnails folder, made there when missing.
Deferred<std::string> screenshot_thumb_handler(const ScreenshotThumbArgs& args, Services& services);
inline constexpr AsyncCommand screenshot_thumb_command{screenshot_thumb_handler};

}  // namespace app

template <>
struct json::Record<app::ScreenshotThumbArgs> {
    static constexpr auto fields = std::tuple{
        json::field("path", &app::ScreenshotThumbArgs::path, json::Presence::Required),
        json::field("large", &app::ScreenshotThumbArgs::large, json::Presence::Required)};
};
