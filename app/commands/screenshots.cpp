#include "app/commands/screenshots.hpp"

#include "vexora-core/screenshots/screenshot_thumb.hpp"

namespace app {

std::expected<BlockingWork, std::string> screenshot_thumb_command(const Args& args,
                                                                  Services& services) {
    auto read = args.read(key<std::string>("path"), key<bool>("large"));
    if (!read) return std::unexpected(read.error());
    auto thumbnails = services.state.core.data_dir / "thumbnails";
    return [thumbnails = std::move(thumbnails), values = std::move(*read)]() -> CommandResult {
        const auto& [path, large] = values;
        auto thumbnail = vexora::screenshot_thumb_work(thumbnails, path, large);
        if (!thumbnail) return fail(std::move(thumbnail.error()));
        return ok(*thumbnail);
    };
}

}  // namespace app
