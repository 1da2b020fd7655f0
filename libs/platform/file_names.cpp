/*
 * Passes each path operation to one system call and lets checked turn its 0 or -1 into a result.
 * Nothing is retried or undone, and relative paths start at the process's current folder.
 */
#include "platform/file_names.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

// The system call runs as this function's argument, so errno is still its own when read here.
std::expected<void, std::error_code> checked(int result) {
    if (result != 0) return std::unexpected(std::error_code(errno, std::generic_category()));
    return {};
}

}  // namespace

// Both paths must be on one file system, or it fails with cross_device_link. When both already
// name the same file, it succeeds and leaves both names.
std::expected<void, std::error_code> rename_replacing(const std::filesystem::path& from,
                                                      const std::filesystem::path& to) {
    return checked(::rename(from.c_str(), to.c_str()));
}

std::expected<void, std::error_code> rename_no_replace(const std::filesystem::path& from,
                                                       const std::filesystem::path& to) {
    // The flag has the kernel check and move in one step; testing for `to` beforehand would leave
    // a gap in which another process could take the name.
    return checked(::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE));
}

std::expected<void, std::error_code> hard_link(const std::filesystem::path& existing,
                                               const std::filesystem::path& link) {
    return checked(::link(existing.c_str(), link.c_str()));
}

std::expected<void, std::error_code> remove_file(const std::filesystem::path& file) {
    // Descriptors already open on the file keep working; its space is freed once the last name and
    // the last descriptor are gone.
    return checked(::unlink(file.c_str()));
}

std::expected<void, std::error_code> remove_folder(const std::filesystem::path& folder) {
    return checked(::rmdir(folder.c_str()));
}

std::expected<void, std::error_code> make_folder(const std::filesystem::path& folder,
                                                 unsigned mode) {
    return checked(::mkdir(folder.c_str(), static_cast<mode_t>(mode)));
}

std::expected<void, std::error_code> set_permissions(const std::filesystem::path& path,
                                                     unsigned mode) {
    return checked(::chmod(path.c_str(), static_cast<mode_t>(mode)));
}

}  // namespace platform
