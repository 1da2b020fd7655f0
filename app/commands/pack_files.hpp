#pragma once
// Pack files the user picked or dropped, packwiz instances made from a pack address, and the
// import of other launchers' instances.

#include "app/frame/command.hpp"

namespace app {

std::expected<BlockingWork, std::string> write_temp_pack_command(const Args& args,
                                                                 Services& services);
std::expected<BlockingWork, std::string> detect_pack_file_command(const Args& args,
                                                                  Services& services);
std::expected<BlockingWork, std::string> extract_packwiz_pack_command(const Args& args,
                                                                      Services& services);
std::expected<BlockingWork, std::string> create_packwiz_instance_command(const Args& args,
                                                                         Services& services);
std::expected<BlockingWork, std::string> scan_importable_command(const Args& args,
                                                                 Services& services);
std::expected<BlockingWork, std::string> import_external_command(const Args& args,
                                                                 Services& services);

}  // namespace app
