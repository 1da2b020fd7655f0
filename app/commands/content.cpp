#include "app/commands/content.hpp"

// placeholder

namespace app {

std::expected<BlockingWork, std::string> list_mods_command(const Args&, Services&) {
    return std::unexpected(not_available("list_mods"));
}
CommandResult set_content_enabled_command(const Args&, Services&) { return fail(not_available("set_content_enabled")); }
CommandResult remove_content_command(const Args&, Services&) { return fail(not_available("remove_content")); }

}  // namespace app
