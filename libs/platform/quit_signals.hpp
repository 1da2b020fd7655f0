#pragma once
// The quit signals (SIGTERM and SIGINT) taken by a thread that waits for them, for a program that
// ends cleanly on them instead of at once: a server whose stopper thread shuts it down, say.

#include <expected>
#include <system_error>

namespace platform {

// Blocks the quit signals in the calling thread, so that they wait for wait_for_quit instead of
// ending the program. Before any thread starts: the threads started later inherit the blocked
// signals, and children start with none blocked.
std::expected<void, std::error_code> block_quit_signals();

// Waits without a bound until a quit signal comes, and takes it; after block_quit_signals.
void wait_for_quit();

// Sends this process a quit signal, which wakes a wait_for_quit: for a program that ends by
// itself while a thread waits for a quit.
void send_quit();

}  // namespace platform
