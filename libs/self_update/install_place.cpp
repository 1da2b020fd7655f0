#include "self_update/install_place.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace self_update {

namespace {

bool in_group(gid_t group) {
    if (group == ::getegid()) return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    for (int i = 0; i < got; ++i)
        if (groups[static_cast<std::size_t>(i)] == group) return true;
    return false;
}

// What the file's permission bits grant the running user, and what the kernel grants (a
// read-only mount refuses even root).
bool writable(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    mode_t bit = S_IWOTH;
    if (info.st_uid == ::geteuid())
        bit = S_IWUSR;
    else if (in_group(info.st_gid))
        bit = S_IWGRP;
    return (info.st_mode & bit) != 0 && ::access(path.c_str(), W_OK) == 0;
}

}  // namespace

bool managed_by_package_manager(const std::filesystem::path& executable) {
    return !writable(executable) || !writable(executable.parent_path());
}

}  // namespace self_update
