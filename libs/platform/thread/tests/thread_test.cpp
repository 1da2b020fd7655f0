#include "platform/thread/thread.hpp"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#endif

#include <atomic>
#include <cerrno>
#include <cstddef>

namespace platform {
namespace {

struct Seen {
    std::size_t stack_size = 0;
};

// The running thread's stack, as the system reserved it.
void record(void* raw) {
    auto& seen = *static_cast<Seen*>(raw);
#ifdef _WIN32
    ULONG_PTR low = 0, high = 0;
    GetCurrentThreadStackLimits(&low, &high);
    seen.stack_size = static_cast<std::size_t>(high - low);
#else
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
        pthread_attr_getstacksize(&attributes, &seen.stack_size);
        pthread_attr_destroy(&attributes);
    }
#endif
}

// Static: a detached thread may still be on its way out when the test has seen its count.
std::atomic<int> ended{0};

void count_end(void*) {
    ended.fetch_add(1);
    ended.notify_all();
}

TEST(Thread, RunsItsEntryOnAStackOfTheGivenSize) {
    for (const std::size_t size : {std::size_t{2} << 20, std::size_t{8} << 20}) {
        Seen seen;
        auto thread = start_thread(&record, &seen, size);
        ASSERT_TRUE(thread) << thread.error().message();
        EXPECT_TRUE(thread->joinable());
        thread->join();
        EXPECT_FALSE(thread->joinable());
        EXPECT_EQ(seen.stack_size, size);
    }
    // A detached thread runs on by itself, and so does one whose owner is dropped.
    auto thread = start_thread(&count_end, nullptr);
    ASSERT_TRUE(thread);
    Thread moved = std::move(*thread);
    EXPECT_FALSE(thread->joinable());
    moved.detach();
    EXPECT_TRUE(start_thread(&count_end, nullptr));
    for (int now = ended.load(); now < 2; now = ended.load()) ended.wait(now);
}

// Windows rounds a stack below its least up to that; Linux refuses one.
#ifndef _WIN32
TEST(Thread, AStackTooSmallIsTheSystemsErrorAndNothingRuns) {
    std::atomic<bool> ran = false;
    auto thread = start_thread(
        [](void* flag) { static_cast<std::atomic<bool>*>(flag)->store(true); }, &ran, 1);
    ASSERT_FALSE(thread);
    EXPECT_EQ(thread.error(), std::error_code(EINVAL, std::generic_category()));
    EXPECT_FALSE(ran);
}
#endif

}  // namespace
}  // namespace platform
