/*
 * Splits slash-separated text, tests whether paths exist, and copies files or whole folders with
 * links followed. The copy starts one FolderTrail and hands it down the recursion, which is how a
 * folder that links back to its own ancestor is noticed. Errors come back as Io with the path
 * concerned, and whatever was copied before an error stays where it is.
 */
#include "vexora-core/global_files/file_ops.hpp"

#include <system_error>

#include "platform/folder_trail.hpp"

namespace vexora::global_files_detail {

namespace fs = std::filesystem;

// The parts are views into `text`, so its characters must outlive them. "a//b/" gives "a", "",
// "b", "", and an empty text gives one empty part.
std::vector<std::string_view> split_slash(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('/', start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// A dangling link counts here but not in exists_following, which matters when asking whether a
// name is free.
bool exists_no_follow(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

bool exists_following(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::status(p, ec)) && !ec;
}

CoreResult<void> create_parents(const fs::path& p) {
    const fs::path parent = p.parent_path();
    // A bare file name has no parent to create.
    if (parent.empty()) return {};
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) return std::unexpected(CoreError::io(parent, ec));
    return {};
}

namespace {

CoreResult<void> copy_walk(const fs::path& source, const fs::path& destination,
                           ExistingFiles existing, platform::FolderTrail& trail) {
    std::error_code ec;
    const fs::file_status status = fs::status(source, ec);
    if (ec) return std::unexpected(CoreError::io(source, ec));
    if (!fs::is_directory(status)) {
        if (!fs::is_regular_file(status)) return {};
        // With Keep, even a dangling link at the destination is left alone. If a file turns up
        // there after this check, copy_options::none makes the copy fail instead of overwriting
        // it.
        if (existing == ExistingFiles::Keep && exists_no_follow(destination)) return {};
        if (auto made = create_parents(destination); !made) return made;
        const auto options = existing == ExistingFiles::Replace
                                 ? fs::copy_options::overwrite_existing
                                 : fs::copy_options::none;
        fs::copy_file(source, destination, options, ec);
        if (ec) return std::unexpected(CoreError::io(destination, ec));
        return {};
    }
    // Entered before the destination folder is created, so a link back up leaves no empty folder
    // in the copy.
    auto step = trail.enter(source);
    if (!step) return {};
    fs::create_directories(destination, ec);
    if (ec) return std::unexpected(CoreError::io(destination, ec));
    fs::directory_iterator it(source, ec);
    if (ec) return std::unexpected(CoreError::io(source, ec));
    // A failed increment turns the iterator into the end iterator, so the loop can stop through
    // its own condition; the check after the loop is what reports that error.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const fs::path entry = it->path();
        if (auto copied = copy_walk(entry, destination / entry.filename(), existing, trail);
            !copied)
            return copied;
    }
    if (ec) return std::unexpected(CoreError::io(source, ec));
    return {};
}

}  // namespace

CoreResult<void> copy_tree_following_links(const fs::path& source, const fs::path& destination,
                                           ExistingFiles existing) {
    platform::FolderTrail trail;
    return copy_walk(source, destination, existing, trail);
}

}  // namespace vexora::global_files_detail
