#include "java/captured_run.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/process.hpp"
#include "platform/unique_fd.hpp"

namespace java {
namespace {

using Clock = std::chrono::steady_clock;

// Both ends close on exec, so children started by other threads at the same moment never hold
// a write end and keep the stream from ending.
struct Pipe {
    int fds[2] = {-1, -1};
    bool ok = ::pipe2(fds, O_CLOEXEC) == 0;
    platform::UniqueFd read{fds[0]};
    platform::UniqueFd write{fds[1]};
};

// Reads both pipes until each has ended; false when the deadline came first.
bool drain(int out_fd, int err_fd, CapturedOutput& output, Clock::time_point deadline) {
    pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    std::string* sinks[2] = {&output.out, &output.err};
    char buffer[8192];
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        const int ready = ::poll(fds, 2, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return false;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                fds[i].fd = -1;  // poll passes over negative descriptors
            }
        }
    }
    return true;
}

void give_up(platform::Child& child) {
    ::kill(-child.pid(), SIGKILL);
    child.kill();
}

}  // namespace

std::optional<CapturedOutput> run_captured(const std::vector<std::string>& argv,
                                           std::chrono::milliseconds limit) {
    if (argv.empty() || argv.front().empty()) return std::nullopt;
    std::vector<std::string> command = argv;
    // A path, never a name looked up on PATH.
    if (command.front().find('/') == std::string::npos) command.front() = "./" + command.front();
    const auto deadline = Clock::now() + limit;
    Pipe out;
    Pipe err;
    if (!out.ok || !err.ok) return std::nullopt;
    platform::SpawnOptions options;
    options.stdin_ = platform::Stdio::null_device();
    options.stdout_ = platform::Stdio::from_descriptor(out.write.get());
    options.stderr_ = platform::Stdio::from_descriptor(err.write.get());
    options.own_process_group = true;  // a give-up also ends whatever the child started
    auto child = platform::spawn(command, options);
    out.write.close();
    err.write.close();
    if (!child) return std::nullopt;

    CapturedOutput output;
    if (!drain(out.read.get(), err.read.get(), output, deadline)) {
        give_up(*child);
        return std::nullopt;
    }
    // Both streams ended; the child may still be on its way out, or may have handed them to a
    // process of its own and kept running.
    while (!child->try_wait()) {
        if (Clock::now() >= deadline) {
            give_up(*child);
            return std::nullopt;
        }
        ::usleep(1000);
    }
    return output;
}

}  // namespace java
