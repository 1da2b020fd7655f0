#pragma once
// What is at a path, or behind an open descriptor: its kind, size, times and permission bits, in
// plain values, so that callers need nothing of the system's own records.

#include <compare>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <system_error>

namespace platform {

enum class FileKind { unknown, regular, directory, symlink, other };

// Whether a symbolic link at the path itself is looked at, or what it leads to.
enum class Links { follow, no_follow };

// A time as the file system keeps it: seconds since 1970 UTC (negative before) and the
// nanoseconds within that second.
struct FileTime {
    std::int64_t seconds = 0;
    std::uint32_t nanoseconds = 0;
    auto operator<=>(const FileTime&) const = default;
};

struct FileInfo {
    FileKind kind = FileKind::unknown;
    std::uint64_t size = 0;
    unsigned permissions = 0;  // the mode's permission, set-id and sticky bits (07777)
    FileTime modified;
    FileTime changed;  // of the file's own record: its mode, its links, its content
    // The same pair names the same file, through whichever name it was reached.
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};

std::expected<FileInfo, std::error_code> path_info(const std::filesystem::path& path,
                                                   Links links = Links::follow);
// Of the open file itself: a name replaced after the open does not change the answer.
std::expected<FileInfo, std::error_code> file_info(int fd);

// Whether this process may run the file, as the system decides it for the real user.
bool may_execute(const std::filesystem::path& file);
// Whether it may write to `path` (create files in it, for a folder). A missing path is not
// writable.
bool may_write(const std::filesystem::path& path);

namespace detail {
// Of the entry `name` of the open folder `folder_fd`, for FolderListing.
std::expected<FileInfo, std::error_code> info_at(int folder_fd, const char* name, Links links);
}  // namespace detail

}  // namespace platform
