#include "app/commands/export.hpp"

namespace app {

std::expected<BlockingWork, std::string> export_tree_command(const Args&, Services&) {
    return std::unexpected(not_available("export_tree"));
}
std::expected<BlockingWork, std::string> export_modpack_command(const Args&, Services&) {
    return std::unexpected(not_available("export_modpack"));
}
std::expected<BlockingWork, std::string> export_modpack_selected_command(const Args&, Services&) {
    return std::unexpected(not_available("export_modpack_selected"));
}
std::expected<BlockingWork, std::string> list_export_configs_command(const Args&, Services&) {
    return std::unexpected(not_available("list_export_configs"));
}
std::expected<BlockingWork, std::string> save_export_config_command(const Args&, Services&) {
    return std::unexpected(not_available("save_export_config"));
}
std::expected<BlockingWork, std::string> delete_export_config_command(const Args&, Services&) {
    return std::unexpected(not_available("delete_export_config"));
}
std::expected<BlockingWork, std::string> run_export_config_command(const Args&, Services&) {
    return std::unexpected(not_available("run_export_config"));
}
std::expected<BlockingWork, std::string> unsup_public_key_command(const Args&, Services&) {
    return std::unexpected(not_available("unsup_public_key"));
}
std::expected<BlockingWork, std::string> regenerate_unsup_key_command(const Args&, Services&) {
    return std::unexpected(not_available("regenerate_unsup_key"));
}
std::expected<BlockingWork, std::string> write_export_file_command(const Args&, Services&) {
    return std::unexpected(not_available("write_export_file"));
}

}  // namespace app
