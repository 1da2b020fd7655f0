/*
 * Copies a folder tree by recursion, one copy_folder call for each folder. A single FolderTrail is
 * passed down through the calls and knows the folders on the current path, which keeps links that
 * form a loop from recursing without end. An error code goes straight back up through all levels.
 */
#include "vexora-core/import/instance_tree_copy.hpp"

#include "platform/folder_trail.hpp"

namespace vexora {
namespace {

namespace fs = std::filesystem;

bool left_out(const fs::path& name) {
    return name == "logs" || name == "crash-reports" || name == ".DS_Store";
}

// copy_file reports an error for anything but a regular file, so these types are sorted out
// beforehand or one socket would end the copy.
bool special_file(fs::file_type type) {
    return type == fs::file_type::fifo || type == fs::file_type::socket ||
           type == fs::file_type::block || type == fs::file_type::character;
}

std::expected<void, std::error_code> copy_folder(const fs::path& source,
                                                 const fs::path& destination,
                                                 platform::FolderTrail& trail) {
    std::error_code ec;
    // Made before the source is listed, so empty folders arrive too; a folder that already exists
    // is no error.
    fs::create_directories(destination, ec);
    if (ec) return std::unexpected(ec);
    fs::directory_iterator it(source, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path name = it->path().filename();
        if (left_out(name)) continue;
        std::error_code type_ec;
        // status follows links, so a link to a folder is handled as a folder.
        const fs::file_type type = fs::status(it->path(), type_ec).type();
        if (!type_ec && type == fs::file_type::directory) {
            auto step = trail.enter(it->path());
            if (!step) continue;  // a link back up the path
            if (auto copied = copy_folder(it->path(), destination / name, trail); !copied)
                return copied;
            continue;
        }
        if (!type_ec && special_file(type)) continue;
        // Anything else is copied as a file, so a link whose target is gone fails the copy.
        fs::copy_file(it->path(), destination / name, fs::copy_options::overwrite_existing, ec);
        if (ec) return std::unexpected(ec);
    }
    // Reached with an error when the folder could not be opened or the listing broke off, which
    // would otherwise look like its normal end.
    if (ec) return std::unexpected(ec);
    return {};
}

}  // namespace

std::expected<void, std::error_code> copy_instance_tree(const fs::path& source,
                                                        const fs::path& destination) {
    platform::FolderTrail trail;
    // The top folder is entered as well, so a link further down that points to it is recognised.
    // The step stays in scope until the copy is done.
    auto step = trail.enter(source);
    return copy_folder(source, destination, trail);
}

}  // namespace vexora
