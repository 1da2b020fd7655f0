/*
 * Turns SIGTERM and SIGINT into something a thread collects with sigwait: both are blocked first,
 * then waited for as the same set, and the process can send itself SIGTERM to end that wait.
 */
#include "platform/quit_signals.hpp"

#include <signal.h>
#include <unistd.h>

namespace platform {

namespace {

sigset_t quit_set() {
    sigset_t quit;
    sigemptyset(&quit);
    sigaddset(&quit, SIGTERM);
    sigaddset(&quit, SIGINT);
    return quit;
}

}  // namespace

std::expected<void, std::error_code> block_quit_signals() {
    const sigset_t quit = quit_set();
    // pthread_sigmask returns its error number instead of setting errno.
    if (const int rc = pthread_sigmask(SIG_BLOCK, &quit, nullptr); rc != 0)
        return std::unexpected(std::error_code(rc, std::generic_category()));
    return {};
}

void wait_for_quit() {
    const sigset_t quit = quit_set();
    int received = 0;
    sigwait(&quit, &received);
}

void send_quit() { ::kill(::getpid(), SIGTERM); }

}  // namespace platform
