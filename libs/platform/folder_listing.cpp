/*
 * Reads a folder through one open directory stream, which the listing owns and closes. open makes
 * the stream, next steps through it, and info looks an entry up relative to the same descriptor
 * instead of by a full path. An entry's name points into the stream's buffer, so info has to be
 * called before the following next.
 */
#include "platform/folder_listing.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace platform {

namespace {

DIR* as_dir(void* dir) { return static_cast<DIR*>(dir); }

FileKind listed_kind(unsigned char type) {
    switch (type) {
        case DT_REG:
            return FileKind::regular;
        case DT_DIR:
            return FileKind::directory;
        case DT_LNK:
            return FileKind::symlink;
        case DT_UNKNOWN:
            return FileKind::unknown;
        default:
            return FileKind::other;
    }
}

// Each test runs only if the one before left a character to look at, so no read passes the NUL.
// "." and ".." match; ".git" and "..a" do not.
bool is_dot_or_dotdot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

}  // namespace

std::expected<FolderListing, std::error_code> FolderListing::open(
    const std::filesystem::path& folder, Links links) {
    const int flags =
        O_RDONLY | O_DIRECTORY | O_CLOEXEC | (links == Links::no_follow ? O_NOFOLLOW : 0);
    const int fd = ::open(folder.c_str(), flags);
    if (fd < 0) return std::unexpected(std::error_code(errno, std::generic_category()));
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        // Saved before the close, which may change errno. A failed fdopendir leaves the descriptor
        // with this function; after a success, closedir closes it.
        const std::error_code error(errno, std::generic_category());
        ::close(fd);
        return std::unexpected(error);
    }
    return FolderListing(dir);
}

FolderListing::FolderListing(FolderListing&& other) noexcept
    : dir_(std::exchange(other.dir_, nullptr)) {}

FolderListing& FolderListing::operator=(FolderListing&& other) noexcept {
    // Without this test, moving a listing onto itself would close the stream it goes on to keep.
    if (this != &other) {
        if (dir_ != nullptr) ::closedir(as_dir(dir_));
        dir_ = std::exchange(other.dir_, nullptr);
    }
    return *this;
}

FolderListing::~FolderListing() {
    if (dir_ != nullptr) ::closedir(as_dir(dir_));
}

// Must not be called on a listing that was moved from, whose dir_ is null. The answer's name is a
// view, not a copy.
std::optional<FolderEntry> FolderListing::next() {
    while (const dirent* entry = ::readdir(as_dir(dir_))) {
        if (is_dot_or_dotdot(entry->d_name)) continue;
        return FolderEntry{entry->d_name, listed_kind(entry->d_type)};
    }
    return std::nullopt;
}

std::expected<FileInfo, std::error_code> FolderListing::info(const FolderEntry& entry,
                                                             Links links) const {
    // The name is the listing's own, so it ends in a NUL.
    return detail::info_at(::dirfd(as_dir(dir_)), entry.name.data(), links);
}

}  // namespace platform
