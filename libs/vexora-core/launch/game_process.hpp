#pragma once
// Starting the game from the installer's finished command, and copying everything it prints
// into the instance's logs/game_output.log.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string_view>

#include "mossbell/moj/installer.hpp"
#include "platform/process.hpp"
#include "platform/unique_fd.hpp"
#include "vexora-core/core/core_error.hpp"

namespace vexora {

// The shared state of one game's output copiers: the log file (or none) behind a mutex, and
// how many copiers still run. Shared by reference counting, so a copier that outlives the
// launcher's interest in the game never touches freed memory.
class GameOutput;

// What the launch hands back: the started game and its output copiers.
struct GameProcess {
    platform::Child child;
    std::shared_ptr<GameOutput> output;  // null for a process started without copiers
};

// True when both copiers ended within `limit` (or there are none). A copier still running
// afterwards ends by itself once every holder of the game's output streams has closed them.
bool wait_for_output(const GameProcess& game, std::chrono::milliseconds limit);

// Starts the game: program command.java, then every JVM argument, the main class and every
// game argument; working directory command.working_dir; the launcher's environment without
// the variables whose names begin with "DYLD_"; standard input inherited. Only once the game
// runs, <game dir>/logs/game_output.log is created empty (mode 0600: old game versions print
// the session token) and one copier thread per output stream is started, standard output
// first. A start that fails is CoreError::process("failed to spawn game process: <reason>").
CoreResult<GameProcess> spawn_game_process(const mossbell::GameCommand& command,
                                           const std::filesystem::path& data_dir,
                                           std::string_view instance_id);

// The shared output for `log_file`, created or emptied with mode 0600; when it cannot be, the
// output holds no file and what the copiers read is thrown away.
std::shared_ptr<GameOutput> open_game_output(const std::filesystem::path& log_file);

// The body of one copier thread: reads `pipe` in chunks of up to 8192 bytes until end of file
// or a read error, and writes each chunk whole into the output's file under its mutex.
void write_game_output_log(platform::UniqueFd pipe, const std::shared_ptr<GameOutput>& output);

}  // namespace vexora
