/*
 * Turns a failed data folder lookup into a line on standard error and an empty result, leaving the
 * exit code to the caller.
 */
#include "vexora-core/core/data_dir.hpp"

#include <cstdio>

#include "commands.hpp"

namespace harness {

std::optional<std::filesystem::path> data_dir_or_report() {
    auto data_dir = vexora::resolve_data_dir();
    if (!data_dir) {
        std::fprintf(stderr, "%s\n", data_dir.error().message().c_str());
        return std::nullopt;
    }
    return std::move(*data_dir);
}

}  // namespace harness
