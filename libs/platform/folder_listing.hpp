#pragma once
// The entries of one folder in the system's order, read one at a time, each looked at through the
// open folder when its kind, size or time is wanted: a walk over a large tree makes no path
// for an entry it only counts, and a folder renamed meanwhile is still the one read.

#include <expected>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/file_info.hpp"

namespace platform {

struct FolderEntry {
    // Valid until the next entry is read, and ends in a NUL just past its size.
    std::string_view name;
    // As the listing tells it without a look at the entry: unknown where the file system does
    // not say. A link is a symlink here, whatever it leads to.
    FileKind kind = FileKind::unknown;
};

class FolderListing {
public:
    // With Links::no_follow a link at `folder` itself fails to open instead of being entered.
    static std::expected<FolderListing, std::error_code> open(const std::filesystem::path& folder,
                                                              Links links = Links::follow);

    FolderListing(FolderListing&& other) noexcept;
    FolderListing& operator=(FolderListing&& other) noexcept;
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;
    ~FolderListing();

    // The next entry, "." and ".." left out; none at the end, or when the next one cannot be
    // read, which ends the listing there.
    std::optional<FolderEntry> next();
    // What the entry is, looked at in this folder.
    std::expected<FileInfo, std::error_code> info(const FolderEntry& entry, Links links) const;

private:
    explicit FolderListing(void* dir) : dir_(dir) {}
    void* dir_;  // the system's open folder
};

}  // namespace platform
