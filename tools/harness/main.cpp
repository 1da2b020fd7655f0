// vexora-harness: drives the launcher's back end without a window, for tests and outside checks.
#include <cstdio>
#include <string>
#include <vector>

#include "commands.hpp"

namespace {

// Kept by hand beside the comparisons in main: a new sub-command needs a line here and a branch
// there.
constexpr const char* kUsage =
    "usage: vexora-harness record read TYPE FILE\n"
    "       vexora-harness path FUNCTION [ARGS...]\n"
    "       vexora-harness dispatch < requests\n"
    "       vexora-harness install-version ID --java PATH [--progress]\n"
    "       vexora-harness platform OP [JSON]\n"
    "       vexora-harness packwiz-install --pack URL --instance ID [OPTIONS...]\n"
    "       vexora-harness pack-create (--file PATH [--source SOURCE] | --catalog SOURCE PROJECT "
    "VERSION) [OPTIONS...]\n"
    "       vexora-harness pack-install ID [--file PATH [--source SOURCE]] [OPTIONS...]\n"
    "       vexora-harness pack-sync ID [--force] [--cancel-after N]\n";

}  // namespace

int main(int argc, char** argv) {
    // Skips the program's name; with argc 1 the range is empty and the usage text follows.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Copied, not referenced, because the erase below shifts the remaining arguments over the
    // first element. For `pack-sync ID --force`, the handler then gets just ID and --force.
    std::string command = args.front();
    args.erase(args.begin());
    // Names are compared whole and case-sensitively, and the sub-command's result becomes the
    // process exit code unchanged.
    if (command == "record") return harness::record_command(args);
    if (command == "path") return harness::path_command(args);
    if (command == "dispatch") return harness::dispatch_command(args);
    if (command == "install-version") return harness::install_command(args);
    if (command == "platform") return harness::platform_command(args);
    if (command == "packwiz-install") return harness::packwiz_install_command(args);
    if (command == "pack-create") return harness::pack_create_command(args);
    if (command == "pack-install") return harness::pack_install_command(args);
    if (command == "pack-sync") return harness::pack_sync_command(args);
    // Reached when no name matched; an unknown sub-command answers 2, like a missing one.
    std::fputs(kUsage, stderr);
    return 2;
}
