#pragma once
// Whether the running copy is the launcher's to replace, or the system package manager's.

#include <filesystem>
#include <optional>

namespace self_update {

// The mark a package installs beside the program it owns: for <prefix>/bin/<program>, the
// file <prefix>/share/vexora/package-manager (one line naming the manager). None for an
// executable that does not lie in a "bin" folder.
std::optional<std::filesystem::path> package_mark(const std::filesystem::path& executable);

// True when the package mark lies beside the executable: that copy is updated through the
// package manager, never replaced in place. Permissions do not decide it (root may write
// anything, and a user may own /opt); a copy put elsewhere by hand has no mark.
bool managed_by_package_manager(const std::filesystem::path& executable);

}  // namespace self_update
