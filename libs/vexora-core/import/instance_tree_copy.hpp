#pragma once
// The copy of another launcher's game folder into a new instance's game folder.

#include <expected>
#include <filesystem>
#include <system_error>

namespace vexora {

// Copies the tree below `source` into `destination` (made when missing), leaving out every
// "logs", "crash-reports" and ".DS_Store" at any depth. Links are followed and never recreated;
// a folder already on the current path is not entered again, and only regular files are copied
// (FIFOs, sockets and devices are passed over), with their permission bits. The first failure
// ends the copy; what was copied stays.
std::expected<void, std::error_code> copy_instance_tree(const std::filesystem::path& source,
                                                        const std::filesystem::path& destination);

}  // namespace vexora
