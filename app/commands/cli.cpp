/*
 * Installs, recognises and removes the shell script that starts the launcher from a terminal, and
 * hands the front end the link or command line this start came with. shim_script writes the script
 * and shim_executable parses the same form back, which is how status and uninstall tell the
 * launcher's own file from a user's. Both walk shim_locations and classify each place with
 * found_at. Install writes only to the first place, under HOME. The two script functions must
 * change together, or shims already on disk are no longer recognised.
 */
#include "app/commands/cli.hpp"

#include <fmt/format.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "json/debug_text.hpp"
#include "platform/atomic_file.hpp"
#include "platform/file_names.hpp"
#include "platform/path_text.hpp"
#include "self_update/install_place.hpp"
#include "utf8/utf8_text.hpp"
#include "vexora-core/core/core_error.hpp"
#include "vexora-core/core/data_dir.hpp"

namespace app {

namespace {

constexpr std::string_view kInstallHint = " - open a new terminal, then run `vexora <command>`";

// HOME as the shim's base. A relative or empty HOME would put the shim wherever the launcher
// happens to run, so it counts as unset.
std::expected<std::filesystem::path, std::string> shim_home() {
    // The tests run in order: unset, then malformed text, which gets its own message, then
    // anything not starting with '/'. An empty HOME fails the last test because its first
    // character is the terminating null.
    const char* home = std::getenv("HOME");
    if (home == nullptr) return std::unexpected(std::string("environment variable not found"));
    if (!utf8::is_well_formed(home))
        return std::unexpected("environment variable was not valid unicode: " +
                               json::debug_quoted(home));
    if (*home != '/') return std::unexpected(std::string("environment variable not found"));
    return platform::path_from_text(home);
}

// These two constants repeat the fixed parts of shim_script's output, including the quotes around
// the path. They have 16 and 7 characters, so a valid shim has at least 24.
constexpr std::string_view kShimStart = "#!/bin/sh\nexec '";
constexpr std::string_view kShimEnd = "' \"$@\"\n";
// Far above any shim's size: a larger file is someone else's and is not read.
constexpr std::uintmax_t kShimLimit = 64 * 1024;

// Other covers links, folders, files over the limit and any text shim_executable refuses.
// Uninstall deletes only what is Shim.
enum class Found { Nothing, Shim, Other };

// What lies at a shim location. Ours is a plain file (install_cli never makes a link) with the
// content of shim_script for some executable, whichever: a moved launcher's shim is still ours.
std::expected<Found, std::string> found_at(const std::filesystem::path& p) {
    std::error_code ec;
    auto status = std::filesystem::symlink_status(p, ec);
    // Tested before ec, because a missing file can set ec as well; in the other order an absent
    // shim would be reported as an error.
    if (status.type() == std::filesystem::file_type::not_found) return Found::Nothing;
    if (ec) return std::unexpected(vexora::CoreError::io(p, ec).message());
    // symlink_status does not follow links, so a link counts as Other even when it points to a
    // shim.
    if (!std::filesystem::is_regular_file(status)) return Found::Other;
    auto size = std::filesystem::file_size(p, ec);
    if (ec) return std::unexpected(vexora::CoreError::io(p, ec).message());
    if (size > kShimLimit) return Found::Other;
    auto text = platform::read_file(p);
    if (!text) return std::unexpected(vexora::CoreError::io(p, text.error()).message());
    return shim_executable(*text) ? Found::Shim : Found::Other;
}

std::string os_error(const std::filesystem::path& p, std::error_code code) {
    return vexora::CoreError::io(p, code).message();
}

}  // namespace

std::vector<std::filesystem::path> shim_locations(const std::filesystem::path& data_dir) {
    auto home = shim_home();
    if (!home) return {};
    return {*home / ".local" / "bin" / "vexora", vexora::cli_shim_path(data_dir)};
}

std::string shim_script(const std::filesystem::path& executable) {
    std::string quoted = "'";
    // Within single quotes the shell takes every character literally except the quote itself. A
    // quote in the path therefore closes the string, adds an escaped quote and opens it again:
    // /opt/it's becomes '/opt/it'\''s'.
    for (char c : platform::path_text(executable)) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    quoted += '\'';
    // exec replaces the shell with the launcher, so signals and the exit status are the launcher's
    // own. The quoted "$@" keeps arguments that contain spaces whole.
    return "#!/bin/sh\nexec " + quoted + " \"$@\"\n";
}

std::optional<std::filesystem::path> shim_executable(std::string_view script) {
    // The size test comes to 23 or fewer characters, which refuses an empty path and keeps the
    // subtraction below from wrapping.
    if (script.size() <= kShimStart.size() + kShimEnd.size() || !script.starts_with(kShimStart) ||
        !script.ends_with(kShimEnd))
        return std::nullopt;
    std::string_view quoted =
        script.substr(kShimStart.size(), script.size() - kShimStart.size() - kShimEnd.size());
    std::string path;
    // Undoes the quoting of shim_script. In it'\''s the quote at index 2 starts the four-character
    // escape, so one quote is added and i goes to 5, then 6, the s. Any other quote would end the
    // shell string early, so the text is not a shim.
    for (std::size_t i = 0; i < quoted.size(); ++i) {
        if (quoted[i] != '\'') {
            path += quoted[i];
        } else if (quoted.substr(i, 4) == "'\\''") {
            path += '\'';
            i += 3;
        } else {
            return std::nullopt;
        }
    }
    return platform::path_from_text(path);
}

Answer<CliReady> cli_ready_handler(const NoArgs&, Services& services) {
    CliReady ready;
    // std::exchange takes the value and leaves nullopt behind, so a second call answers null for
    // both fields.
    ready.open = services.state.pending_link->with(
        [](auto& link) { return std::exchange(link, std::nullopt); });
    ready.command = services.state.pending_cli->with(
        [](auto& cli) { return std::exchange(cli, std::nullopt); });
    return ready;
}

Answer<CliStatus> cli_status_handler(const NoArgs&, Services& services) {
    CliStatus status;
    for (const auto& shim : shim_locations(services.state.core.data_dir)) {
        // What cannot be read cannot be told to be ours.
        auto found = found_at(shim);
        if (!found || *found != Found::Shim) continue;
        status.installed = true;
        status.path = vexora::display_path(shim);
        // The first shim in the order of shim_locations is the one reported; one in the data
        // folder shows only when the place under HOME has none.
        break;
    }
    return status;
}

Answer<std::string> install_cli_handler(const NoArgs&, Services& services) {
    const auto& executable = services.state.executable;
    // executable holds either the path or the reason it could not be found, and that reason
    // becomes the answer.
    if (!executable) return fail(executable.error());
    // The package puts the program on PATH itself; a shim would outlive the package's removal.
    if (self_update::managed_by_package_manager(*executable))
        return fmt::format(
            "vexora is installed by the package manager and already on PATH at {}; nothing to "
            "install",
            vexora::display_path(executable->parent_path() / "vexora"));
    auto home = shim_home();
    if (!home) return fail(home.error());
    std::filesystem::path folder = *home / ".local" / "bin";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return fail(vexora::CoreError::io(folder, ec).message());
    std::filesystem::path shim = folder / "vexora";
    platform::AtomicOptions options;
    // Without the execute bits a terminal could not run the shim as a command.
    options.mode = 0755;
    if (auto written = platform::atomic_replace(shim, shim_script(*executable), options); !written)
        return fail(vexora::CoreError::io(shim, written.error()).message());
    return vexora::display_path(shim) + std::string(kInstallHint);
}

Answer<std::string> uninstall_cli_handler(const NoArgs&, Services& services) {
    std::optional<std::filesystem::path> last;
    std::optional<std::filesystem::path> other;
    for (const auto& shim : shim_locations(services.state.core.data_dir)) {
        auto found = found_at(shim);
        // Unlike the status command, an unreadable place ends the run with an error. A shim
        // already deleted in an earlier round stays deleted.
        if (!found) return fail(found.error());
        if (*found == Found::Other && !other) other = shim;
        if (*found != Found::Shim) continue;
        if (auto removed = platform::remove_file(shim); !removed)
            return fail(os_error(shim, removed.error()));
        last = shim;
    }
    // A deleted shim outweighs a foreign file. With a user's script under HOME and a shim in the
    // data folder, the script stays and the answer is the shim's path.
    if (last) return vexora::display_path(*last);
    if (other)
        return fail(vexora::display_path(*other) +
                    " is not the launcher's command; leaving it alone");
    return fail("the vexora command isn't installed");
}

Answer<void> set_menu_commands_handler(const SetMenuCommandsArgs&, Services&) { return {}; }

}  // namespace app
