#include "app/commands/global_files.hpp"

namespace app {

std::expected<BlockingWork, std::string> sync_global_files_command(const Args&, Services&) {
    return std::unexpected(not_available("sync_global_files"));
}
std::expected<BlockingWork, std::string> save_global_files_profile_command(const Args&, Services&) {
    return std::unexpected(not_available("save_global_files_profile"));
}
std::expected<BlockingWork, std::string> delete_global_files_profile_command(const Args&, Services&) {
    return std::unexpected(not_available("delete_global_files_profile"));
}
std::expected<BlockingWork, std::string> set_instance_global_files_command(const Args&, Services&) {
    return std::unexpected(not_available("set_instance_global_files"));
}

}  // namespace app
