/*
 * Answers a thumbnail path from deferred work: the handler settles the thumbnails folder, and the
 * closure does the picture work with its own copy of the arguments.
 */
#include "app/commands/screenshots.hpp"

#include "vexora-core/core/data_dir.hpp"
#include "vexora-core/screenshots/screenshot_thumb.hpp"

namespace app {

Deferred<std::string> screenshot_thumb_handler(const ScreenshotThumbArgs& args,
                                               Services& services) {
    auto thumbnails = vexora::screenshot_thumbnails_dir(services.state.core.data_dir);
    return [thumbnails = std::move(thumbnails), values = args]() -> Answer<std::string> {
        // These bindings refer to the closure's copy, not to the caller's `args`.
        const auto& [path, large] = values;
        return vexora::screenshot_thumb_work(thumbnails, path, large);
    };
}

}  // namespace app
