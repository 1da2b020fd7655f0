#include "platform/quit_signals.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace {

// A quit the program sends itself wakes the thread that waits for one, and ends nothing: the
// signals are blocked, so no default action runs.
TEST(QuitSignals, ASentQuitWakesTheWaitingThread) {
    ASSERT_TRUE(platform::block_quit_signals());
    std::thread waiter([] { platform::wait_for_quit(); });
    platform::send_quit();
    waiter.join();
}

}  // namespace
