#pragma once
// The commands through which the front end sees and manages Java runtimes.

#include "app/frame/command.hpp"

namespace app {

CommandResult delete_java_runtime_command(const Args& args, Services& services);
std::expected<BlockingWork, std::string> list_java_runtimes_command(const Args& args,
                                                                    Services& services);
std::expected<BlockingWork, std::string> download_java_command(const Args& args,
                                                               Services& services);
std::expected<BlockingWork, std::string> java_info_command(const Args& args, Services& services);

}  // namespace app
