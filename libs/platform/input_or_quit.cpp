/*
 * Turns the two quit signals into a descriptor, so that one poll() covers them and standard input.
 * The object owns that descriptor from open() until it is moved from or destroyed, and wait()
 * blocks on both.
 */
#include "platform/input_or_quit.hpp"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace platform {

std::expected<InputOrQuit, std::error_code> InputOrQuit::open() {
    sigset_t quit;
    sigemptyset(&quit);
    sigaddset(&quit, SIGTERM);
    sigaddset(&quit, SIGINT);
    // Blocking must come first: an unblocked signal would still be delivered the ordinary way
    // instead of staying pending for the descriptor.
    if (const int rc = pthread_sigmask(SIG_BLOCK, &quit, nullptr); rc != 0)
        return std::unexpected(std::error_code(rc, std::generic_category()));
    const int signals = ::signalfd(-1, &quit, SFD_CLOEXEC);
    if (signals < 0) return std::unexpected(std::error_code(errno, std::generic_category()));
    return InputOrQuit(signals);
}

InputOrQuit::InputOrQuit(InputOrQuit&& other) noexcept
    : signals_(std::exchange(other.signals_, -1)) {}

InputOrQuit& InputOrQuit::operator=(InputOrQuit&& other) noexcept {
    if (this != &other) {
        if (signals_ >= 0) ::close(static_cast<int>(signals_));
        signals_ = std::exchange(other.signals_, -1);
    }
    return *this;
}

InputOrQuit::~InputOrQuit() {
    if (signals_ >= 0) ::close(static_cast<int>(signals_));
}

InputOrQuit::Arrival InputOrQuit::wait(std::string& into) {
    for (;;) {
        pollfd watched[] = {{STDIN_FILENO, POLLIN, 0}, {static_cast<int>(signals_), POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return Arrival::ended;
        }
        // The signal is left unread, so it stays pending and a later wait() answers quit again.
        if (watched[1].revents != 0) return Arrival::quit;
        char buffer[64 * 1024];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // Zero is end of file, which poll() also wakes for, as when a pipe's writer closes.
        if (got <= 0) return Arrival::ended;
        into.append(buffer, static_cast<std::size_t>(got));
        return Arrival::input;
    }
}

}  // namespace platform
