#include "vexora-core/launch/game_process.hpp"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/file_io.hpp"
#include "platform/path_text.hpp"
#include "platform/pipe.hpp"
#include "vexora-core/core/data_dir.hpp"

namespace vexora {

class GameOutput {
public:
    explicit GameOutput(platform::UniqueFd file) : file_(std::move(file)) {}

    // One unbuffered write per chunk under the mutex, so the two streams interleave in whole
    // chunks. A failed write loses that chunk only.
    void write(const char* data, std::size_t size) {
        std::lock_guard lock(file_mutex_);
        if (file_.get() < 0) return;
        (void)platform::write_all(file_.get(), std::string_view(data, size));
    }

    void copier_started() {
        std::lock_guard lock(state_mutex_);
        ++running_;
    }
    void copier_ended() {
        {
            std::lock_guard lock(state_mutex_);
            --running_;
        }
        ended_.notify_all();
    }
    bool wait_for_copiers(std::chrono::milliseconds limit) {
        std::unique_lock lock(state_mutex_);
        return ended_.wait_for(lock, limit, [this] { return running_ == 0; });
    }

private:
    std::mutex file_mutex_;
    platform::UniqueFd file_;
    std::mutex state_mutex_;
    std::condition_variable ended_;
    int running_ = 0;
};

namespace {

// <game dir>/logs/game_output.log, its folder made; a folder that cannot be made shows as a
// log that cannot be opened. Nothing for an id that names no folder.
std::optional<std::filesystem::path> prepared_log_file(const std::filesystem::path& data_dir,
                                                       std::string_view instance_id) {
    const auto dir = game_dir(data_dir, instance_id);
    if (!dir) return std::nullopt;
    std::error_code ignored;
    std::filesystem::create_directories(*dir / "logs", ignored);
    return *dir / "logs" / "game_output.log";
}

// A copier thread that cannot be started closes its stream's read end, so the game gets EPIPE
// (or SIGPIPE) on that stream rather than blocking for ever on a full pipe nobody reads.
void start_copier(platform::UniqueFd pipe, const std::shared_ptr<GameOutput>& output) {
    output->copier_started();
    try {
        std::thread([pipe = std::move(pipe), output]() mutable {
            write_game_output_log(std::move(pipe), output);
            output->copier_ended();
        }).detach();
    } catch (const std::exception&) {
        output->copier_ended();  // the lambda, and with it the pipe's end, is gone already
    }
}

std::vector<std::string> game_argv(const mossbell::GameCommand& command) {
    std::vector<std::string> argv;
    argv.reserve(command.jvm_args.size() + command.game_args.size() + 2);
    argv.push_back(platform::path_text(command.java));
    argv.insert(argv.end(), command.jvm_args.begin(), command.jvm_args.end());
    argv.push_back(command.main_class);
    argv.insert(argv.end(), command.game_args.begin(), command.game_args.end());
    return argv;
}

}  // namespace

bool wait_for_output(const GameProcess& game, std::chrono::milliseconds limit) {
    return !game.output || game.output->wait_for_copiers(limit);
}

std::shared_ptr<GameOutput> open_game_output(const std::filesystem::path& log_file) {
    auto file = platform::open_file(log_file, platform::OpenMode::write_truncate, {.mode = 0600});
    if (!file) return std::make_shared<GameOutput>(platform::UniqueFd(-1));
    // An earlier run's log with wider permissions is narrowed as well.
    (void)platform::set_permissions(file->get(), 0600);
    return std::make_shared<GameOutput>(std::move(*file));
}

void write_game_output_log(platform::UniqueFd pipe, const std::shared_ptr<GameOutput>& output) {
    char buffer[8192];
    for (;;) {
        const auto got = platform::read_some(pipe.get(), buffer, sizeof buffer);
        if (!got || *got == 0) return;
        if (output) output->write(buffer, *got);
    }
}

CoreResult<GameProcess> spawn_game_process(const mossbell::GameCommand& command,
                                           const std::filesystem::path& data_dir,
                                           std::string_view instance_id) {
    const auto failed = [](const std::string& reason) {
        return std::unexpected(CoreError::process("failed to spawn game process: " + reason));
    };
    auto out = platform::make_pipe();
    if (!out) return failed(out.error());
    auto err = platform::make_pipe();
    if (!err) return failed(err.error());

    platform::SpawnOptions options;
    if (!command.working_dir.empty()) options.cwd = command.working_dir;
    options.env_drop_prefixes = {"DYLD_"};
    options.stdout_ = platform::Stdio::from_descriptor(out->write.get());
    options.stderr_ = platform::Stdio::from_descriptor(err->write.get());
    auto child = platform::spawn_process(game_argv(command), options);
    // The game holds its own copies; ours would keep the streams from ever ending.
    out->write.close();
    err->write.close();
    if (!child) return failed(child.error().reason);

    // Only now, so that a game that cannot start leaves an earlier log as it was.
    const auto log_file = prepared_log_file(data_dir, instance_id);
    GameProcess game{std::move(*child), log_file
                                            ? open_game_output(*log_file)
                                            : std::make_shared<GameOutput>(platform::UniqueFd(-1))};
    start_copier(std::move(out->read), game.output);
    start_copier(std::move(err->read), game.output);
    return game;
}

}  // namespace vexora
