/*
 * Drives the pool through submit(), shutdown() and its thread counts, with jobs held on signals so
 * that the counts are known when they are checked. A thread becomes idle or leaves some time after
 * its job ends, so the tests poll for those states before they build on them.
 */
#include "runtime/blocking_pool.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "wait.hpp"

namespace runtime {
namespace {

using namespace std::chrono_literals;
using testing::eventually;
using testing::Signal;

// Long enough that no idle thread leaves during a test, which keeps the thread counts steady.
constexpr auto kForever = std::chrono::hours(1);

TEST(BlockingPool, RunsTwoJobsAtOnce) {
    Signal a_started, b_started, a_done, b_done;
    std::atomic<bool> a_saw_b = false, b_saw_a = false;
    BlockingPool pool;
    // Each waits for the other: both finish only on two threads.
    ASSERT_TRUE(pool.submit([&] {
        // Set before the wait: if both jobs waited first, neither would ever signal the other.
        a_started.set();
        a_saw_b = b_started.wait();
        a_done.set();
    }));
    ASSERT_TRUE(pool.submit([&] {
        b_started.set();
        b_saw_a = a_started.wait();
        b_done.set();
    }));
    ASSERT_TRUE(a_done.wait());
    ASSERT_TRUE(b_done.wait());
    EXPECT_TRUE(a_saw_b);
    EXPECT_TRUE(b_saw_a);
}

TEST(BlockingPool, StartsAThreadForEveryBlockedJob) {
    constexpr int kJobs = 32;  // well past any task-thread count
    // Declared before the pool and so destroyed after it: the pool's destructor joins the jobs
    // that still use this signal.
    Signal release;
    std::atomic<int> started = 0;
    BlockingPool pool;
    for (int i = 0; i < kJobs; ++i) {
        ASSERT_TRUE(pool.submit([&] {
            ++started;
            release.wait();
        }));
    }
    EXPECT_TRUE(eventually([&] { return started == kJobs; }));
    // No job can return before the release, so no thread was reused and the count is exact.
    EXPECT_EQ(pool.threads(), static_cast<std::size_t>(kJobs));
    release.set();
}

TEST(BlockingPool, ReusesAnIdleThread) {
    Signal ran;
    BlockingPool pool({.max_threads = 512, .keep_alive = kForever});
    ASSERT_TRUE(pool.submit([] {}));
    // The end of the first job is not enough: its thread takes work again only once it counts as
    // idle. A submission before that would start a second thread.
    ASSERT_TRUE(eventually([&] { return pool.idle_threads() == 1; }));
    ASSERT_TRUE(pool.submit([&] { ran.set(); }));
    EXPECT_TRUE(ran.wait());
    EXPECT_EQ(pool.threads(), 1u);
}

TEST(BlockingPool, IdleThreadsLeaveAfterTheKeepAliveAndComeBackForWork) {
    Signal release;
    BlockingPool pool({.max_threads = 512, .keep_alive = 50ms});
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(pool.submit([&] { release.wait(); }));
    release.set();
    // threads() leaves out the last thread to retire, which may still wait to be joined when this
    // reads 0.
    EXPECT_TRUE(eventually([&] { return pool.threads() == 0; }));

    Signal ran;
    ASSERT_TRUE(pool.submit([&] { ran.set(); }));
    EXPECT_TRUE(ran.wait());
    EXPECT_TRUE(eventually([&] { return pool.threads() == 0; }));
}

TEST(BlockingPool, RefusesAtOnceAtTheCapAndDropsTheRefusedJob) {
    Signal release;
    std::atomic<int> started = 0;
    BlockingPool pool({.max_threads = 2, .keep_alive = kForever});
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(pool.submit([&] {
            ++started;
            release.wait();
        }));
    }
    ASSERT_TRUE(eventually([&] { return started == 2; }));

    auto held = std::make_shared<int>(0);
    std::atomic<bool> refused_ran = false;
    EXPECT_FALSE(pool.submit([&refused_ran, held] { refused_ran = true; }));
    // The closure held a second reference; a count of 1 shows that it is gone by the time submit()
    // has returned.
    EXPECT_EQ(held.use_count(), 1) << "a refused job is destroyed, not kept";
    EXPECT_EQ(pool.threads(), 2u);

    // At the cap, an idle thread still takes work.
    release.set();
    ASSERT_TRUE(eventually([&] { return pool.idle_threads() == 2; }));
    Signal ran;
    EXPECT_TRUE(pool.submit([&] { ran.set(); }));
    EXPECT_TRUE(ran.wait());
    EXPECT_FALSE(refused_ran);
}

TEST(BlockingPool, PromisesAnIdleThreadToOneJobOnly) {
    Signal release;
    BlockingPool pool({.max_threads = 1, .keep_alive = kForever});
    ASSERT_TRUE(pool.submit([] {}));
    ASSERT_TRUE(eventually([&] { return pool.idle_threads() == 1; }));
    // Whether or not the idle thread has woken yet, it now belongs to the first job.
    EXPECT_TRUE(pool.submit([&] { release.wait(); }));
    // Refused either way: before the thread wakes, one idle thread faces one queued task (1 > 1
    // fails), and after it wakes none is idle (0 > 0 fails). The cap of 1 then rules out a new
    // thread.
    EXPECT_FALSE(pool.submit([] {}));
    release.set();
}

TEST(BlockingPool, AThrowingJobLeavesItsThreadWorking) {
    Signal ran;
    BlockingPool pool({.max_threads = 1, .keep_alive = kForever});
    // With one thread allowed, each later submission is accepted only once that same thread
    // has come back from the throw.
    ASSERT_TRUE(pool.submit([] { throw std::runtime_error("boom"); }));
    // An int is no std::exception, so this also covers the catch-all. Submissions are refused, and
    // tried again, until the thread is idle.
    ASSERT_TRUE(eventually([&] { return pool.submit([] { throw 7; }); }));
    ASSERT_TRUE(eventually([&] { return pool.submit([&] { ran.set(); }); }));
    EXPECT_TRUE(ran.wait());
    EXPECT_EQ(pool.threads(), 1u);
}

TEST(BlockingPool, RunsEveryAcceptedJobExactlyOnce) {
    constexpr int kSubmitters = 4;
    constexpr int kPerSubmitter = 250;
    constexpr int kJobs = kSubmitters * kPerSubmitter;
    std::vector<std::atomic<int>> runs(kJobs);
    // Of char, not bool: std::vector<bool> packs its elements into shared words, and submitters
    // writing neighbouring ones at once would race.
    std::vector<char> accepted(kJobs, 0);
    {
        // A tiny keep-alive makes threads leave and start while jobs keep coming.
        BlockingPool pool({.max_threads = 512, .keep_alive = 1ms});
        std::vector<std::thread> submitters;
        for (int s = 0; s < kSubmitters; ++s) {
            submitters.emplace_back([&, s] {
                // Each submitter has its own range, so no two write the same element: submitter 1
                // takes jobs 250 to 499.
                for (int i = s * kPerSubmitter; i < (s + 1) * kPerSubmitter; ++i) {
                    accepted[i] = pool.submit([&runs, i] { ++runs[i]; });
                }
            });
        }
        for (auto& t : submitters) t.join();
        // Joins the pool's threads, so the counts below are final.
        pool.shutdown();
    }
    for (int i = 0; i < kJobs; ++i) {
        // A refusal is allowed here, but a refused job must have run zero times.
        ASSERT_EQ(runs[i].load(), accepted[i] ? 1 : 0) << "job " << i;
    }
}

TEST(BlockingPool, ShutdownWaitsForRunningJobsThenRefuses) {
    Signal started, release;
    std::atomic<bool> finished = false;
    BlockingPool pool;
    ASSERT_TRUE(pool.submit([&] {
        started.set();
        release.wait();
        finished = true;
    }));
    // Makes sure that the job is running, not merely accepted, when shutdown begins.
    ASSERT_TRUE(started.wait());
    // Lets the job end only once shutdown has begun, seen as the first refused submission.
    std::thread releaser([&] {
        while (pool.submit([] {})) std::this_thread::yield();
        release.set();
    });
    // Blocks until the job ends, so the release has to come from another thread.
    pool.shutdown();
    EXPECT_TRUE(finished);
    releaser.join();
    EXPECT_FALSE(pool.submit([] {}));
    // Shutdown moves the thread list out before joining, which leaves the count at zero.
    EXPECT_EQ(pool.threads(), 0u);
}

}  // namespace
}  // namespace runtime
