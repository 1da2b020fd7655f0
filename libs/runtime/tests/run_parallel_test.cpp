/*
 * Checks run_parallel: how many workers it starts, the order of its results, the stop token a job
 * receives, and what becomes of exceptions from jobs and from the callback told of finished items.
 * Jobs that share data across workers use a lock, an atomic or a Gate. The callbacks write plain
 * variables, so these tests also rely on callback calls not overlapping.
 */
#include "runtime/run_parallel.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace runtime {
namespace {

using namespace std::chrono_literals;

// A meeting point for jobs on different workers; the wait is bounded so that a pool with too
// few workers fails the test instead of hanging it.
class Gate {
public:
    void arrive() {
        const std::lock_guard guard(lock_);
        ++arrived_;
        changed_.notify_all();
    }
    // The count never goes down and the test is >=, so a job that comes late passes at once. False
    // means ten seconds went by with too few arrivals.
    bool wait_for_count(int count) {
        std::unique_lock guard(lock_);
        return changed_.wait_for(guard, 10s, [&] { return arrived_ >= count; });
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    int arrived_ = 0;
};

// Yields 0 to n-1, so an item equals its index. A negative n would turn into a huge size in the
// cast.
std::vector<int> numbers(int n) {
    std::vector<int> items(static_cast<std::size_t>(n));
    std::iota(items.begin(), items.end(), 0);
    return items;
}

TEST(RunParallel, WorkerCountRule) {
    struct Case {
        std::size_t requested, items, workers;
    };
    // The request is raised to at least one and cut to the number of items: 0 for 5 gives 1, 16
    // for 3 gives 3.
    for (const Case c : {Case{0, 5, 1}, Case{3, 8, 3}, Case{16, 3, 3}, Case{1, 1, 1}})
        EXPECT_EQ(worker_count(c.requested, c.items), c.workers)
            << c.requested << " requested for " << c.items;
}

TEST(RunParallel, EmptyListRunsNothingAndCallsNothing) {
    const std::vector<int> none;
    int calls = 0;
    auto results = run_parallel(
        none, 4, [&](std::size_t, const int&, const StopToken&) { return ++calls; },
        [&](std::size_t) { ++calls; });
    ASSERT_TRUE(results);
    EXPECT_TRUE(results->empty());
    EXPECT_EQ(calls, 0);
}

TEST(RunParallel, ResultsKeepInputOrderWhenItemZeroEndsLast) {
    const auto items = numbers(5);
    Gate reports;  // item 0 ends once the four others were reported
    std::vector<std::size_t> reported;
    auto results = run_parallel(
        items, 4,
        [&](std::size_t i, const int& item, const StopToken&) {
            // Item 0 keeps one of the four workers while the other three finish items 1 to 4. This
            // also needs the callback to run as items end: if it waited for the whole list, the
            // gate would time out.
            if (i == 0) {
                EXPECT_TRUE(reports.wait_for_count(4));
            }
            return std::to_string(item * 10);
        },
        [&](std::size_t i) {
            reported.push_back(i);
            reports.arrive();
        });
    ASSERT_TRUE(results) << results.error();
    EXPECT_EQ(*results, (std::vector<std::string>{"0", "10", "20", "30", "40"}));
    ASSERT_EQ(reported.size(), 5u);
    EXPECT_NE(reported.front(), 0u);
    EXPECT_EQ(reported.back(), 0u);
    EXPECT_EQ(std::set(reported.begin(), reported.end()).size(), 5u);
}

TEST(RunParallel, RequestedZeroRunsEveryItemInOrderOnOneWorker) {
    const auto items = numbers(5);
    std::vector<int> order;  // one worker: no lock needed, and a second one would show here
    std::set<std::thread::id> threads;
    auto results = run_parallel(items, 0, [&](std::size_t, const int& item, const StopToken&) {
        order.push_back(item);
        threads.insert(std::this_thread::get_id());
        return item;
    });
    ASSERT_TRUE(results);
    EXPECT_EQ(order, items);
    EXPECT_EQ(threads.size(), 1u);
    // Even a single worker is a thread of its own; the caller's thread runs no item.
    EXPECT_FALSE(threads.contains(std::this_thread::get_id()));
}

// The first `meet` items wait until that many jobs run at once, which needs as many workers;
// the set of threads seen shows that no more were started.
std::set<std::thread::id> threads_used(std::size_t requested, int items, int meet) {
    const auto list = numbers(items);
    Gate gate;
    std::mutex lock;
    std::set<std::thread::id> threads;
    auto results = run_parallel(list, requested, [&](std::size_t i, const int&, const StopToken&) {
        {
            // Released before the gate, since a job waiting there with the lock held would keep
            // the others from arriving.
            const std::lock_guard guard(lock);
            threads.insert(std::this_thread::get_id());
        }
        // Needs meet to be at most the number of items, or the count is never reached. With 8
        // items and 3 workers, items 0 to 2 meet and the other five do not wait.
        if (static_cast<int>(i) < meet) {
            gate.arrive();
            EXPECT_TRUE(gate.wait_for_count(meet));
        }
        return 0;
    });
    EXPECT_TRUE(results);
    return threads;
}

TEST(RunParallel, StartsAsManyWorkersAsRequestedButNoMoreThanItems) {
    EXPECT_EQ(threads_used(3, 8, 3).size(), 3u);
    EXPECT_EQ(threads_used(16, 3, 3).size(), 3u);
}

TEST(RunParallel, JobsSeeTheCallersStopAndEveryItemStillRuns) {
    const auto items = numbers(4);
    StopSource source;
    std::atomic<int> ran{0};
    auto results = run_parallel(
        items, 1,
        [&](std::size_t i, const int&, const StopToken& stop) {
            ++ran;
            // With one worker the items run in order: item 0 reads false, item 1 stops the source
            // before reading and so gets true, and items 2 and 3 still run and read true.
            if (i == 1) source.request_stop();
            return stop.stop_requested();
        },
        {}, source.get_token());
    ASSERT_TRUE(results);
    EXPECT_EQ(*results, (std::vector<bool>{false, true, true, true}));
    EXPECT_EQ(ran.load(), 4);
}

TEST(RunParallel, ADefaultTokenNeverStops) {
    const auto items = numbers(6);
    auto results = run_parallel(items, 2, [](std::size_t, const int&, const StopToken& stop) {
        return stop.stop_requested();
    });
    ASSERT_TRUE(results);
    EXPECT_EQ(*results, std::vector<bool>(6, false));
}

TEST(RunParallel, AThrowingJobFailsTheCallAfterTheOtherItemsRan) {
    // Each throw ends one worker; the third runs what is left.
    const auto items = numbers(8);
    std::atomic<int> ran{0};
    std::vector<std::size_t> reported;
    auto results = run_parallel(
        items, 3,
        [&](std::size_t i, const int&, const StopToken&) {
            if (i == 1) throw std::runtime_error("boom");
            if (i == 2) throw 42;  // not a std::exception either
            return ++ran;
        },
        [&](std::size_t i) { reported.push_back(i); });
    ASSERT_FALSE(results);
    // The text is fixed: neither "boom" nor 42 reaches the caller.
    EXPECT_EQ(results.error(), "a scoped thread panicked");
    // Of 8 items, 1 and 2 throw, which leaves 6 that count and 6 that are reported; a throwing
    // item is not reported.
    EXPECT_EQ(ran.load(), 6);
    EXPECT_EQ(reported.size(), 6u);
}

TEST(RunParallel, AThrowingCallbackIsAFailureNotAnException) {
    const auto items = numbers(3);
    int done_calls = 0;
    auto results = run_parallel(
        items, 2, [](std::size_t, const int& item, const StopToken&) { return item; },
        [&](std::size_t) {
            ++done_calls;
            throw std::runtime_error("caller's fault");
        });
    ASSERT_FALSE(results);
    EXPECT_EQ(results.error(), "a pool callback threw");
    // Three items but one call: after the first throw the callback is not called again.
    EXPECT_EQ(done_calls, 1);
}

}  // namespace
}  // namespace runtime
