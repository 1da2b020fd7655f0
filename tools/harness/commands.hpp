#pragma once
// The harness's sub-commands. Each answers the process exit code.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace harness {

// The data folder of $XDG_DATA_HOME; nothing, with the reason on standard error, without one.
std::optional<std::filesystem::path> data_dir_or_report();

// record read TYPE FILE
int record_command(const std::vector<std::string>& args);
// path FUNCTION ARGS...
int path_command(const std::vector<std::string>& args);
// dispatch: command requests as JSON lines on standard input
int dispatch_command(const std::vector<std::string>& args);
// install-version ID --java PATH [--progress]
int install_command(const std::vector<std::string>& args);
// platform OP [JSON]: one operation of the mod platforms' clients
int platform_command(const std::vector<std::string>& args);
// packwiz-install --pack URL --instance ID [options]: the packwiz installer on one instance
int packwiz_install_command(const std::vector<std::string>& args);
// pack-create (--file PATH [--source S] | --catalog S PROJECT VERSION) [...]: a new instance from a
// pack
int pack_create_command(const std::vector<std::string>& args);
// pack-install ID [--file PATH [--source S]] [...]: a pack into an existing instance
int pack_install_command(const std::vector<std::string>& args);
// pack-sync ID [--force] [--cancel-after N]: the packwiz sync of an instance
int pack_sync_command(const std::vector<std::string>& args);

}  // namespace harness
