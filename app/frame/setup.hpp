#pragma once
// The start-up work that needs no window: the data folder, the featured instances, the
// presence, this start's link or command line, and the link scheme. The window shell runs it
// before it delivers the first event; vexora-harness runs the same without a window.
//
// Argument lists here are the arguments after the program path.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/frame/app_state.hpp"
#include "app/frame/workers.hpp"

namespace app {

// The first argument that is a link of the vexora scheme ("vexora:" in any letter case, with or
// without "//") or names an existing file, not a folder, ending in ".packwiz" (any case;
// relative to the working directory), unchanged. Arguments that are not UTF-8 are neither.
std::optional<std::string> find_deep_link_arg(const std::vector<std::string>& args);

// The command line for the front end: leading options (arguments beginning with '-') dropped,
// the rest joined by single spaces and trimmed; none when that is empty.
std::optional<std::string> join_cli_args(const std::vector<std::string>& args);

// What a later start hands to the running one: a link or file, else a command line, else
// nothing (the window is only brought forward). A start with any argument of the link scheme
// therefore never has a command line.
struct SecondStart {
    std::optional<std::string> link;     // for packwiz://open
    std::optional<std::string> command;  // for cli://command
};
SecondStart parse_second_start(const std::vector<std::string>& args);

// Prepares `state` for this start: keeps the running executable's path (or why it cannot be
// read) for the shim and restarts; fails with "init launcher: ..." when the data folder cannot
// be made and "bootstrap: ..." when the featured instances cannot be stored. Removes what
// killed writes of the launcher's own records left in the data folder and the instance folders
// (files of other names stay, whatever they look like). Starts the
// idle presence when the settings ask for it (or cannot be read) as a job counted by `workers`,
// and keeps this start's link or, failing that, its command line for cli_ready.
std::expected<void, std::string> setup_data(AppState& state, Workers& workers,
                                            const std::vector<std::string>& args);

// Registers `executable` as the handler of vexora:// links for the current user: vexora.desktop
// in $XDG_DATA_HOME/applications, then xdg-mime and update-desktop-database where installed
// (their failures are not reported). Fails when the desktop file cannot be written.
std::expected<void, std::string> register_link_scheme(const std::filesystem::path& executable);

// The Exec line's program as a desktop file writes it: quoted and escaped. None for a path
// that a desktop file cannot hold (not UTF-8, or with control characters).
std::optional<std::string> desktop_exec_program(const std::filesystem::path& executable);

// The full path of the running executable, as the system names it now: once the file is
// replaced, that is "... (deleted)". Read it once at start-up (AppState::executable).
std::expected<std::filesystem::path, std::string> running_executable();

}  // namespace app
