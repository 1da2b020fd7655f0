#include "app/commands/content.hpp"

// placeholder

namespace app {

std::expected<BlockingWork, std::string> search_content_command(const Args&, Services&) {
    return std::unexpected(not_available("search_content"));
}
std::expected<BlockingWork, std::string> content_filter_options_command(const Args&, Services&) {
    return std::unexpected(not_available("content_filter_options"));
}
std::expected<BlockingWork, std::string> content_versions_command(const Args&, Services&) {
    return std::unexpected(not_available("content_versions"));
}
std::expected<BlockingWork, std::string> content_detail_command(const Args&, Services&) {
    return std::unexpected(not_available("content_detail"));
}
std::expected<BlockingWork, std::string> content_changelog_command(const Args&, Services&) {
    return std::unexpected(not_available("content_changelog"));
}
std::expected<BlockingWork, std::string> mod_info_command(const Args&, Services&) {
    return std::unexpected(not_available("mod_info"));
}

}  // namespace app
