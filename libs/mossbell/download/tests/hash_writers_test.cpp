#include "mossbell/download/hash_writers.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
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

}  // namespace
}  // namespace mossbell
