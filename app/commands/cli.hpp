#pragma once
// The terminal command `vexora`: a shim script that starts the launcher with its arguments,
// and the commands through which the front end installs it, collects this start's link or
// command line, and announces its menu commands.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/frame/command.hpp"

namespace app {

struct CliReady {
    std::optional<std::string> open;
    std::optional<std::string> command;
};

struct CliStatus {
    bool installed = false;
    std::optional<std::string> path;
};

struct MenuCommand {
    std::string id;
    std::string label;
};

struct SetMenuCommandsArgs {
    std::vector<MenuCommand> items;
};

// The shim's places, in order: $HOME/.local/bin/vexora (the one install_cli writes), then
// bin/vexora in the data folder (only reported and removed). None without a usable HOME.
std::vector<std::filesystem::path> shim_locations(const std::filesystem::path& data_dir);

// A POSIX shell script that runs `executable` with every argument it is given.
std::string shim_script(const std::filesystem::path& executable);
// The executable that a text of shim_script's exact form names; none for any other text. A
// file at a shim location counts as the launcher's only when it is such a text: the place is
// a common one for the user's own scripts.
std::optional<std::filesystem::path> shim_executable(std::string_view script);

// {"open": link or null, "command": command line or null}; each value is handed out once.
Answer<CliReady> cli_ready_handler(const NoArgs& args, Services& services);
inline constexpr SyncCommand cli_ready_command{cli_ready_handler};
// {"installed": bool, "path": the first launcher's shim found or null}.
Answer<CliStatus> cli_status_handler(const NoArgs& args, Services& services);
inline constexpr SyncCommand cli_status_command{cli_status_handler};
// Writes the shim for the executable that set-up found; answers its path with a hint. The
// package manager's copy is on PATH already: it writes nothing and answers so.
Answer<std::string> install_cli_handler(const NoArgs& args, Services& services);
inline constexpr SyncCommand install_cli_command{install_cli_handler};
// Deletes every launcher's shim; answers the path of the last one deleted. Other files there
// stay: with none of ours, fails with "<path> is not the launcher's command; leaving it alone".
Answer<std::string> uninstall_cli_handler(const NoArgs& args, Services& services);
inline constexpr SyncCommand uninstall_cli_command{uninstall_cli_handler};
// Reads `items` ({id, label} each) and answers null: there is no native menu to fill here.
Answer<void> set_menu_commands_handler(const SetMenuCommandsArgs& args, Services& services);
inline constexpr SyncCommand set_menu_commands_command{set_menu_commands_handler};

}  // namespace app

template <>
struct json::Record<app::SetMenuCommandsArgs> {
    static constexpr auto fields = std::tuple{
        json::field("items", &app::SetMenuCommandsArgs::items, json::Presence::Required)};
};

template <>
struct json::Record<app::CliReady> {
    using T = app::CliReady;
    static constexpr std::string_view name = "CliReady";
    static constexpr auto fields =
        std::tuple{field("open", &T::open), field("command", &T::command)};
};

template <>
struct json::Record<app::CliStatus> {
    using T = app::CliStatus;
    static constexpr std::string_view name = "CliStatus";
    static constexpr auto fields =
        std::tuple{field("installed", &T::installed), field("path", &T::path)};
};

template <>
struct json::Record<app::MenuCommand> {
    using T = app::MenuCommand;
    static constexpr std::string_view name = "MenuCommand";
    static constexpr auto fields = std::tuple{field("id", &T::id, Presence::Required),
                                              field("label", &T::label, Presence::Required)};
};
