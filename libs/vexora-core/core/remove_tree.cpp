/*
 * Forwards to std::filesystem::remove_all and drops the count it returns, so the error code is the
 * only report.
 */
#include "vexora-core/core/remove_tree.hpp"

namespace vexora {

void remove_tree(const std::filesystem::path& folder, std::error_code& error) {
    std::filesystem::remove_all(folder, error);
}

}  // namespace vexora
