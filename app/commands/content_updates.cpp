#include "app/commands/content.hpp"

// placeholder

namespace app {

std::expected<BlockingWork, std::string> update_all_content_command(const Args&, Services&) {
    return std::unexpected(not_available("update_all_content"));
}
std::expected<BlockingWork, std::string> update_selected_content_command(const Args&, Services&) {
    return std::unexpected(not_available("update_selected_content"));
}

}  // namespace app
