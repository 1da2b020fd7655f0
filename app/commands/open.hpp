#pragma once
// Showing the user a file or folder with the system's programs. Nothing started here is
// waited for.

#include <expected>
#include <filesystem>
#include <string>

#include "app/frame/command.hpp"

namespace app {

struct OpenFileArgs {
    std::string path;
};

struct OpenDirArgs {
    std::string instance_id;
    std::optional<std::string> sub;
};

struct RevealPathArgs {
    std::string path;
};

// Opens a folder in the file manager. Relative paths are made absolute first, so the opener
// never reads the text as an address or an option.
std::expected<void, std::string> open_in_explorer(const std::filesystem::path& folder);

// `path`: opens the file with the program the system associates with it.
Answer<void> open_file_handler(const OpenFileArgs& args, Services& services);
inline constexpr SyncCommand open_file_command{open_file_handler};
// `instanceId`, optional `sub`: creates and opens the instance's game folder, or `sub` inside
// it; a `sub` that could leave the game folder is refused.
Answer<void> open_dir_handler(const OpenDirArgs& args, Services& services);
inline constexpr SyncCommand open_dir_command{open_dir_handler};
// `instanceId`: creates and opens the instance's folder.
Answer<void> open_instance_dir_handler(const InstanceArgs& args, Services& services);
inline constexpr SyncCommand open_instance_dir_command{open_instance_dir_handler};
// `path`: opens the folder that holds it (the path itself when it has no parent).
Answer<void> reveal_path_handler(const RevealPathArgs& args, Services& services);
inline constexpr SyncCommand reveal_path_command{reveal_path_handler};

}  // namespace app

template <>
struct json::Record<app::OpenFileArgs> {
    static constexpr auto fields =
        std::tuple{json::field("path", &app::OpenFileArgs::path, json::Presence::Required)};
};

template <>
struct json::Record<app::OpenDirArgs> {
    static constexpr auto fields = std::tuple{
        json::field("instanceId", &app::OpenDirArgs::instance_id, json::Presence::Required),
        json::field("sub", &app::OpenDirArgs::sub, json::Presence::Optional)};
};

template <>
struct json::Record<app::RevealPathArgs> {
    static constexpr auto fields =
        std::tuple{json::field("path", &app::RevealPathArgs::path, json::Presence::Required)};
};
