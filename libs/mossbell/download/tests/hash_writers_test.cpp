#include "mossbell/download/hash_writers.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace mossbell {
namespace {

TEST(HashWriters, EachStrandKeepsItsOrderAndItsFirstFailure) {
    auto writers = HashWriters::start(4, 64);
    ASSERT_TRUE(writers);
    std::mutex mutex;
    std::vector<std::string> seen[3];
    std::vector<std::unique_ptr<HashWriters::Strand>> strands;
    for (int s = 0; s < 3; ++s) {
        strands.push_back(
            writers->strand([&, s](std::string_view piece) -> std::optional<std::error_code> {
                const std::lock_guard lock(mutex);
                if (s == 2 && piece == "5")
                    return std::make_error_code(std::errc::no_space_on_device);
                seen[s].emplace_back(piece);
                return std::nullopt;
            }));
    }
    std::vector<std::string> expected;
    for (int i = 0; i < 200; ++i) {
        expected.push_back(std::to_string(i));
        for (int s = 0; s < 3; ++s) {
            const auto failed = writers->submit(*strands[s], expected.back());
            // The strand that failed refuses further pieces once its failure is known.
            if (s != 2) {
                EXPECT_FALSE(failed);
            }
        }
    }
    for (int s = 0; s < 2; ++s) {
        EXPECT_FALSE(writers->drain(*strands[s]));
        EXPECT_EQ(seen[s], expected) << s;
    }
    EXPECT_EQ(writers->drain(*strands[2]), std::make_error_code(std::errc::no_space_on_device));
    EXPECT_EQ(seen[2], (std::vector<std::string>{"0", "1", "2", "3", "4"}));
    EXPECT_EQ(writers->submit(*strands[2], "again"),
              std::make_error_code(std::errc::no_space_on_device));
}

// A strand whose pieces are all done wakes whoever waits on something else (the batch's loop
// on its sockets), and reads as drained from then on without a wait.
TEST(HashWriters, ADrainedStrandWakesTheLoop) {
    auto writers = HashWriters::start(2, 1 << 20);
    ASSERT_TRUE(writers);
    std::mutex mutex;
    std::condition_variable woken;
    int wakes = 0;
    writers->on_drained([&] {
        const std::lock_guard lock(mutex);
        ++wakes;
        woken.notify_all();
    });
    std::mutex gate;
    std::unique_lock held(gate);  // the strand's work waits here until released
    auto strand = writers->strand([&](std::string_view) -> std::optional<std::error_code> {
        const std::lock_guard pass(gate);
        return std::nullopt;
    });
    EXPECT_TRUE(writers->drained(*strand));
    EXPECT_FALSE(writers->submit(*strand, "piece"));
    EXPECT_FALSE(writers->drained(*strand));
    held.unlock();
    std::unique_lock lock(mutex);
    ASSERT_TRUE(woken.wait_for(lock, std::chrono::seconds(30), [&] { return wakes > 0; }));
    lock.unlock();
    EXPECT_TRUE(writers->drained(*strand));
    EXPECT_FALSE(writers->drain(*strand));
}

// Bodies wait for the threads up to the bound and no further: while a writer is held up, the
// loop that submits waits too, so what a batch holds stays at the bound however fast bytes
// arrive.
TEST(HashWriters, SubmittingWaitsOnceTheBoundIsQueued) {
    constexpr std::size_t kChunk = 1000;
    constexpr int kRoom = 4;  // chunks the bound holds, the one being written among them
    auto writers = HashWriters::start(1, kRoom * kChunk);
    ASSERT_TRUE(writers);
    std::mutex gate;
    std::unique_lock held(gate);  // the first chunk's work waits here until released
    bool first = true;
    auto strand = writers->strand([&](std::string_view) -> std::optional<std::error_code> {
        if (std::exchange(first, false)) {
            const std::lock_guard pass(gate);
        }
        return std::nullopt;
    });
    std::atomic<int> submitted{0};
    std::thread loop([&] {
        for (int i = 0; i < 5 * kRoom; ++i) {
            EXPECT_FALSE(writers->submit(*strand, std::string(kChunk, 'p')));
            ++submitted;
        }
    });
    const auto waited_until = [&](int count, std::chrono::milliseconds at_most) {
        const auto until = std::chrono::steady_clock::now() + at_most;
        while (submitted < count && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return submitted >= count;
    };
    EXPECT_TRUE(waited_until(kRoom, std::chrono::seconds(30)));
    // Unbounded, the loop would go on at once; bounded, it cannot while the gate stays shut.
    EXPECT_FALSE(waited_until(kRoom + 1, std::chrono::milliseconds(500)));
    EXPECT_EQ(submitted, kRoom);
    held.unlock();
    loop.join();
    EXPECT_FALSE(writers->drain(*strand));
    EXPECT_EQ(submitted, 5 * kRoom);
}

}  // namespace
}  // namespace mossbell
