#include "java/captured_run.hpp"

#include <thread>

#include "platform/pipe.hpp"
#include "platform/process.hpp"

namespace java {
namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

std::optional<CapturedOutput> run_captured(const std::vector<std::string>& argv,
                                           std::chrono::milliseconds limit) {
    if (argv.empty() || argv.front().empty()) return std::nullopt;
    std::vector<std::string> command = argv;
    // A path, never a name looked up on PATH.
    if (command.front().find('/') == std::string::npos) command.front() = "./" + command.front();
    const auto deadline = Clock::now() + limit;
    auto out = platform::make_pipe();
    auto err = platform::make_pipe();
    if (!out || !err) return std::nullopt;
    platform::SpawnOptions options;
    options.stdin_ = platform::Stdio::null_device();
    options.stdout_ = platform::Stdio::from_descriptor(out->write.get());
    options.stderr_ = platform::Stdio::from_descriptor(err->write.get());
    options.own_process_group = true;  // a give-up also ends whatever the child started
    auto child = platform::spawn(command, options);
    out->write.close();
    err->write.close();
    if (!child) return std::nullopt;

    CapturedOutput output;
    if (!platform::drain_pipes(out->read.get(), err->read.get(), output.out, output.err,
                               deadline)) {
        child->kill_group();
        return std::nullopt;
    }
    // Both streams ended; the child may still be on its way out, or may have handed them to a
    // process of its own and kept running.
    while (!child->try_wait()) {
        if (Clock::now() >= deadline) {
            child->kill_group();
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return output;
}

}  // namespace java
