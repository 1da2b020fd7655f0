/*
 * Walks the entries of one folder, asks the caller's `writer_of` for the pid in each name, and
 * unlinks a regular file whose writer no longer runs.
 */
#include "platform/stale_files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/process_id.hpp"

namespace platform::detail {

namespace {

bool gone(ProcessId pid) { return !process_exists(pid); }

}  // namespace

// False for an empty text too, so a missing number does not pass as one.
bool all_digits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::expected<std::size_t, std::error_code> remove_files_of_dead_writers(
    const std::filesystem::path& folder,
    const std::function<std::optional<ProcessId>(std::string_view)>& writer_of) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return std::unexpected(std::error_code(errno, std::generic_category()));
    std::size_t removed = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        const auto pid = writer_of(entry->d_name);
        if (!pid || !gone(*pid)) continue;
        struct stat info {};
        // Looks at the entry itself, through the open folder: a link counts as a link here and is
        // passed over.
        if (::fstatat(::dirfd(dir.get()), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode))
            continue;
        // A file that cannot be unlinked is left out of the count, and the sweep goes on.
        if (::unlinkat(::dirfd(dir.get()), entry->d_name, 0) == 0) ++removed;
    }
    return removed;
}

}  // namespace platform::detail
