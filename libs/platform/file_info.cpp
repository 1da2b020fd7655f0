/*
 * Wraps the stat family and access. Each query fills a system record by path, by descriptor or by
 * name within an open folder, and one shared conversion turns it into plain values; failures carry
 * errno as the error code.
 */
#include "platform/file_info.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

FileKind kind_of(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::regular;
    if (S_ISDIR(mode)) return FileKind::directory;
    // Reached only when the link itself was examined; a followed link shows its target's kind.
    if (S_ISLNK(mode)) return FileKind::symlink;
    return FileKind::other;
}

FileTime time_of(const struct timespec& time) {
    return {static_cast<std::int64_t>(time.tv_sec), static_cast<std::uint32_t>(time.tv_nsec)};
}

FileInfo info_of(const struct stat& st) {
    FileInfo info;
    info.kind = kind_of(st.st_mode);
    info.size = static_cast<std::uint64_t>(st.st_size);
    // The mask drops the file type bits: 0100644 becomes 0644.
    info.permissions = st.st_mode & 07777;
    info.modified = time_of(st.st_mtim);
    info.changed = time_of(st.st_ctim);
    info.device = static_cast<std::uint64_t>(st.st_dev);
    info.inode = static_cast<std::uint64_t>(st.st_ino);
    return info;
}

// Must run straight after the failed call, before anything else can change errno.
std::unexpected<std::error_code> last_error() {
    return std::unexpected(std::error_code(errno, std::generic_category()));
}

}  // namespace

std::expected<FileInfo, std::error_code> path_info(const std::filesystem::path& path, Links links) {
    struct stat st {};
    // For a dangling link, stat fails while lstat still describes the link.
    const int r = links == Links::follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    if (r != 0) return last_error();
    return info_of(st);
}

std::expected<FileInfo, std::error_code> file_info(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return last_error();
    return info_of(st);
}

// Any failure of the check, a missing file included, reads as no.
bool may_execute(const std::filesystem::path& file) { return ::access(file.c_str(), X_OK) == 0; }

bool may_write(const std::filesystem::path& path) { return ::access(path.c_str(), W_OK) == 0; }

std::expected<FileInfo, std::error_code> detail::info_at(int folder_fd, const char* name,
                                                         Links links) {
    struct stat st {};
    // The flag gives fstatat the behaviour of lstat; 0 follows links as stat does.
    const int flags = links == Links::no_follow ? AT_SYMLINK_NOFOLLOW : 0;
    if (::fstatat(folder_fd, name, &st, flags) != 0) return last_error();
    return info_of(st);
}

}  // namespace platform
