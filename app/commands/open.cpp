#include "app/commands/open.hpp"

#include <fmt/format.h>

#include <system_error>

#include "platform/opener.hpp"
#include "platform/path_text.hpp"
#include "vexora-core/core/data_dir.hpp"

namespace app {

namespace {

// The opener takes text; an absolute path cannot pass for an option or a web address.
std::expected<void, std::string> open_path(const std::filesystem::path& target) {
    if (target.empty()) return platform::open_with_system(std::string());
    if (platform::path_text(target).find('\0') != std::string::npos)
        return std::unexpected(fmt::format("cannot open {}: the path holds a NUL character",
                                           vexora::display_path(target)));
    std::error_code ec;
    auto absolute = std::filesystem::absolute(target, ec);
    if (ec) return std::unexpected(vexora::CoreError::io(target, ec).message());
    return platform::open_with_system(platform::path_text(absolute));
}

// `sub` names a folder inside the game folder: relative, without steps up.
bool stays_inside(const std::filesystem::path& sub) {
    if (platform::path_text(sub).find('\0') != std::string::npos) return false;
    if (sub.is_absolute() || sub.has_root_path()) return false;
    for (const auto& part : sub)
        if (part == "..") return false;
    return true;
}

Answer<void> make_and_open(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return fail(vexora::CoreError::io(folder, ec).message());
    return open_in_explorer(folder);
}

}  // namespace

std::expected<void, std::string> open_in_explorer(const std::filesystem::path& folder) {
    return open_path(folder);
}

Answer<void> open_file_handler(const OpenFileArgs& args, Services&) {
    const auto& [path] = args;
    return open_path(platform::path_from_text(path));
}

Answer<void> open_dir_handler(const OpenDirArgs& args, Services& services) {
    const auto& [id, sub] = args;
    auto folder = vexora::game_dir(services.state.core.data_dir, id);
    if (!folder) return fail(folder.error());
    if (sub && !sub->empty()) {
        const std::filesystem::path relative = platform::path_from_text(*sub);
        if (!stays_inside(relative))
            return fail(fmt::format(
                "refusing to open '{}': it must be a folder inside the game folder", *sub));
        *folder /= relative;
    }
    return make_and_open(*folder);
}

Answer<void> open_instance_dir_handler(const InstanceArgs& args, Services& services) {
    const auto& [id] = args;
    auto folder = vexora::instance_dir(services.state.core.data_dir, id);
    if (!folder) return fail(folder.error());
    return make_and_open(*folder);
}

Answer<void> reveal_path_handler(const RevealPathArgs& args, Services&) {
    const auto& [given] = args;
    std::filesystem::path target = platform::path_from_text(given);
    if (!target.empty()) {
        std::error_code ec;
        target = std::filesystem::absolute(target, ec);
        if (ec) return fail(vexora::CoreError::io(platform::path_from_text(given), ec).message());
        // "a/b/" and "a/b/." name the folder b: its parent is a.
        while (target.has_relative_path() && (!target.has_filename() || target.filename() == "."))
            target = target.parent_path();
        if (target.has_relative_path()) target = target.parent_path();
    }
    return open_in_explorer(target);
}

}  // namespace app
