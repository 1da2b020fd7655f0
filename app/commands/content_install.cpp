#include "app/commands/content.hpp"

// placeholder

namespace app {

std::expected<BlockingWork, std::string> install_content_command(const Args&, Services&) {
    return std::unexpected(not_available("install_content"));
}
std::expected<BlockingWork, std::string> install_content_version_command(const Args&, Services&) {
    return std::unexpected(not_available("install_content_version"));
}

}  // namespace app
