/*
 * Deletes one managed runtime, named by a path to it or to something inside it. The path is first
 * compared with the runtime folder as text, component by component; what is then removed is the
 * folder's direct child that the path leads through. Refusals and system errors both come back as
 * text.
 */
#include "java/runtime_delete.hpp"

#include <cerrno>
#include <system_error>
#include <vector>

#include "platform/path_text.hpp"

namespace java {
namespace {

namespace fs = std::filesystem;

struct Components {
    bool absolute = false;
    bool climbs = false;
    std::vector<std::string_view> parts;
};

Components components(std::string_view path) {
    Components c;
    c.absolute = path.starts_with('/');
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // "/jvm//a/./" and "/jvm/a" thus give equal parts, while ".." is kept and flagged rather
        // than resolved.
        if (part.empty() || part == ".") continue;
        if (part == "..") c.climbs = true;
        c.parts.push_back(part);
    }
    return c;
}

std::string os_text(std::error_code error) {
    return error.message() + " (os error " + std::to_string(error.value()) + ")";
}

}  // namespace

std::expected<void, std::string> delete_managed_runtime(const fs::path& jvm_dir,
                                                        std::string_view path) {
    const std::string refused = "not a managed runtime";
    const Components wanted = components(path);
    // Held in a variable because the parts of `root` are views into it.
    const std::string root_text = platform::path_text(jvm_dir);
    const Components root = components(root_text);
    // At least one part beyond the root is required, or the runtime folder itself would be the
    // target.
    if (wanted.climbs || root.climbs || !wanted.absolute || !root.absolute ||
        wanted.parts.size() <= root.parts.size()) {
        return std::unexpected(refused);
    }
    for (std::size_t i = 0; i < root.parts.size(); ++i) {
        if (wanted.parts[i] != root.parts[i]) return std::unexpected(refused);
    }

    // With root /data/jvm, the path /data/jvm/jdk/bin/java has "jdk" at index 2, so /data/jvm/jdk
    // is the entry.
    const fs::path entry = jvm_dir / platform::path_from_text(wanted.parts[root.parts.size()]);
    std::error_code error;
    // Does not follow links, so a linked entry is seen as a link and only the link is removed, not
    // its target.
    const auto status = fs::symlink_status(entry, error);
    if (error) return std::unexpected(os_text(error));
    // remove_all reports a missing path as zero removals, not as a failure, so absence is made an
    // error here.
    if (!fs::exists(status)) {
        error = std::make_error_code(std::errc::no_such_file_or_directory);
    } else if (fs::is_symlink(status)) {
        fs::remove(entry, error);
    } else if (!fs::is_directory(status)) {
        error = std::make_error_code(std::errc::not_a_directory);
    } else {
        fs::remove_all(entry, error);
    }
    if (error) return std::unexpected(os_text(error));
    return {};
}

}  // namespace java
