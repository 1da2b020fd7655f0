#pragma once
// Export: the export tree, the exports themselves, saved export configurations, the signing key
// and files written into Downloads.

#include "app/frame/command.hpp"

namespace app {

std::expected<BlockingWork, std::string> export_tree_command(const Args& args, Services& services);
std::expected<BlockingWork, std::string> export_modpack_command(const Args& args,
                                                                Services& services);
std::expected<BlockingWork, std::string> export_modpack_selected_command(const Args& args,
                                                                         Services& services);
std::expected<BlockingWork, std::string> list_export_configs_command(const Args& args,
                                                                     Services& services);
std::expected<BlockingWork, std::string> save_export_config_command(const Args& args,
                                                                    Services& services);
std::expected<BlockingWork, std::string> delete_export_config_command(const Args& args,
                                                                      Services& services);
std::expected<BlockingWork, std::string> run_export_config_command(const Args& args,
                                                                   Services& services);
std::expected<BlockingWork, std::string> unsup_public_key_command(const Args& args,
                                                                  Services& services);
std::expected<BlockingWork, std::string> regenerate_unsup_key_command(const Args& args,
                                                                      Services& services);
std::expected<BlockingWork, std::string> write_export_file_command(const Args& args,
                                                                   Services& services);

}  // namespace app
