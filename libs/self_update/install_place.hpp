#pragma once
// Whether the running copy is the launcher's to replace, or the system package manager's.

#include <filesystem>

namespace self_update {

// True when the running user may not write the executable or its folder, as their permission
// bits say (and the kernel agrees): the package manager's copy is root's, mode 0755, and is
// updated through the package manager, never replaced in place.
bool managed_by_package_manager(const std::filesystem::path& executable);

}  // namespace self_update
