#pragma once
// Whether the running copy is the launcher's to replace, or the system package manager's.

#include <filesystem>

namespace self_update {

// The Debian package that installs the launcher, and where dpkg lists each package's files.
inline constexpr const char* kPackageName = "vexora";
inline constexpr const char* kDpkgInfo = "/var/lib/dpkg/info";

// True when the package manager owns the executable: dpkg's file list of the launcher's package
// names it, or its permissions do not let the running user write the file or its folder (the
// package manager's copy is root's, 0755). The permission bits decide, not only access(2),
// so that root running the system's copy leaves it to the package manager as well.
bool managed_by_package_manager(const std::filesystem::path& executable,
                                const std::filesystem::path& dpkg_info = kDpkgInfo);

}  // namespace self_update
