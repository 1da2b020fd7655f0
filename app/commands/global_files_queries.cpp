#include "app/commands/global_files.hpp"

namespace app {

CommandResult global_files_config_command(const Args&, Services&) {
    return std::unexpected(not_available("global_files_config"));
}
CommandResult global_files_symlink_support_command(const Args&, Services&) {
    return std::unexpected(not_available("global_files_symlink_support"));
}
CommandResult open_windows_developer_settings_command(const Args&, Services&) {
    return std::unexpected(not_available("open_windows_developer_settings"));
}
CommandResult global_files_tree_command(const Args&, Services&) {
    return std::unexpected(not_available("global_files_tree"));
}
CommandResult open_global_files_folder_command(const Args&, Services&) {
    return std::unexpected(not_available("open_global_files_folder"));
}
CommandResult reveal_global_files_config_command(const Args&, Services&) {
    return std::unexpected(not_available("reveal_global_files_config"));
}

}  // namespace app
