#include "app/commands/open.hpp"

#include <fmt/format.h>

#include <system_error>

#include "platform/opener.hpp"
#include "vexora-core/core/data_dir.hpp"

namespace app {

namespace {

// The opener takes text; an absolute path cannot pass for an option or a web address.
std::expected<void, std::string> open_path(const std::filesystem::path& target) {
    if (target.empty()) return platform::open_with_system(std::string());
    if (target.native().find('\0') != std::string::npos)
        return std::unexpected(fmt::format("cannot open {}: the path holds a NUL character",
                                           vexora::display_path(target)));
    std::error_code ec;
    auto absolute = std::filesystem::absolute(target, ec);
    if (ec) return std::unexpected(vexora::CoreError::io(target, ec).message());
    return platform::open_with_system(absolute.native());
}

// `sub` names a folder inside the game folder: relative, without steps up.
bool stays_inside(const std::filesystem::path& sub) {
    if (sub.native().find('\0') != std::string::npos) return false;
    if (sub.is_absolute() || sub.has_root_path()) return false;
    for (const auto& part : sub)
        if (part == "..") return false;
    return true;
}

CommandResult make_and_open(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return fail(vexora::CoreError::io(folder, ec).message());
    if (auto opened = open_in_explorer(folder); !opened) return fail(opened.error());
    return ok_null();
}

}  // namespace

std::expected<void, std::string> open_in_explorer(const std::filesystem::path& folder) {
    return open_path(folder);
}

CommandResult open_file_command(const Args& args, Services&) {
    auto read = args.read(key<std::string>("path"));
    if (!read) return fail(read.error());
    auto& [path] = *read;
    if (auto opened = open_path(path); !opened) return fail(opened.error());
    return ok_null();
}

CommandResult open_dir_command(const Args& args, Services& services) {
    auto read = args.read(key<std::string>("instanceId"), optional_key<std::string>("sub"));
    if (!read) return fail(read.error());
    auto& [id, sub] = *read;
    auto folder = vexora::game_dir(services.state.core.data_dir, id);
    if (!folder) return fail(folder.error());
    if (sub && !sub->empty()) {
        std::filesystem::path relative(*sub);
        if (!stays_inside(relative))
            return fail(fmt::format(
                "refusing to open '{}': it must be a folder inside the game folder", *sub));
        *folder /= relative;
    }
    return make_and_open(*folder);
}

CommandResult open_instance_dir_command(const Args& args, Services& services) {
    auto read = args.read(key<std::string>("instanceId"));
    if (!read) return fail(read.error());
    auto& [id] = *read;
    auto folder = vexora::instance_dir(services.state.core.data_dir, id);
    if (!folder) return fail(folder.error());
    return make_and_open(*folder);
}

CommandResult reveal_path_command(const Args& args, Services&) {
    auto read = args.read(key<std::string>("path"));
    if (!read) return fail(read.error());
    auto& [given] = *read;
    std::filesystem::path target(given);
    if (!target.empty()) {
        std::error_code ec;
        target = std::filesystem::absolute(target, ec);
        if (ec) return fail(vexora::CoreError::io(given, ec).message());
        // "a/b/" and "a/b/." name the folder b: its parent is a.
        while (target.has_relative_path() && (!target.has_filename() || target.filename() == "."))
            target = target.parent_path();
        if (target.has_relative_path()) target = target.parent_path();
    }
    if (auto opened = open_in_explorer(target); !opened) return fail(opened.error());
    return ok_null();
}

}  // namespace app
