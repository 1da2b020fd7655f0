/*
 * Checks how Runtime's task threads and its blocking pool work together: a posted task hands slow
 * work to the pool, a pool worker gives the answer, and both shutdown and destruction let accepted
 * work finish. Signals are declared ahead of the Runtime their tasks use, so they outlive it.
 */
#include "runtime/runtime.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "wait.hpp"

namespace runtime {
namespace {

using testing::Signal;

TEST(Runtime, SizesTaskThreadsForTheMachine) {
    // The count follows the hardware but stays within 2 and 8: 1 gives 2, 4 gives 4, 15 gives 8.
    // The 0 row matters because hardware_concurrency() may return 0 when the number is unknown.
    const std::pair<unsigned, std::size_t> cases[] = {
        {0, 2}, {1, 2}, {2, 2}, {4, 4}, {8, 8}, {15, 8}, {128, 8},
    };
    for (const auto& [hardware, threads] : cases) {
        EXPECT_EQ(task_thread_count(hardware), threads) << hardware << " hardware threads";
    }
    Runtime rt;
    EXPECT_EQ(rt.task_threads(), task_thread_count(std::thread::hardware_concurrency()));
}

TEST(Runtime, ATaskHandsItsWorkToTheBlockingPoolAndIsAnswered) {
    Signal answered;
    std::thread::id task_thread, work_thread;
    std::expected<int, std::string> answer = std::unexpected("not answered");
    Runtime rt;
    ASSERT_TRUE(rt.post([&] {
        task_thread = std::this_thread::get_id();
        const bool taken = run_blocking(
            rt.blocking(),
            [&] {
                work_thread = std::this_thread::get_id();
                return 5;
            },
            [&](std::expected<int, std::string> result) {
                answer = std::move(result);
                answered.set();
            });
        // A refusal means no completion will come; setting the signal here ends the wait at once,
        // and the check on answer then fails.
        if (!taken) answered.set();
    }));
    ASSERT_TRUE(answered.wait());
    EXPECT_EQ(answer, 5);
    EXPECT_NE(task_thread, std::this_thread::get_id());
    EXPECT_NE(work_thread, task_thread);
}

TEST(Runtime, RunsTasksOnTwoThreads) {
    Signal a_started, b_started, a_done, b_done;
    std::atomic<bool> a_saw_b = false, b_saw_a = false;
    Runtime rt({.task_threads = 2, .blocking = {}});
    ASSERT_TRUE(rt.post([&] {
        // Each task sets its own signal before it waits for the other. On a single thread the
        // first would wait out its deadline and store false.
        a_started.set();
        a_saw_b = b_started.wait();
        a_done.set();
    }));
    ASSERT_TRUE(rt.post([&] {
        b_started.set();
        b_saw_a = a_started.wait();
        b_done.set();
    }));
    ASSERT_TRUE(a_done.wait());
    ASSERT_TRUE(b_done.wait());
    EXPECT_TRUE(a_saw_b);
    EXPECT_TRUE(b_saw_a);
}

TEST(Runtime, AThrowingTaskLeavesTheTaskThreadsWorking) {
    Signal ran;
    Runtime rt({.task_threads = 2, .blocking = {}});
    // More throws than threads: if a throw ended its thread, neither of the two would be left for
    // the last task.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(rt.post([] { throw std::runtime_error("task failed"); }));
    }
    ASSERT_TRUE(rt.post([&] { ran.set(); }));
    EXPECT_TRUE(ran.wait());
}

TEST(Runtime, ShutdownRunsEveryPostedTaskThenRefuses) {
    constexpr int kTasks = 200;
    std::atomic<int> ran = 0;
    Runtime rt({.task_threads = 2, .blocking = {}});
    for (int i = 0; i < kTasks; ++i) ASSERT_TRUE(rt.post([&] { ++ran; }));
    rt.shutdown();
    EXPECT_EQ(ran, kTasks);
    EXPECT_FALSE(rt.post([] {}));
    EXPECT_FALSE(rt.blocking().submit([] {}));
}

TEST(Runtime, DestructionWaitsForTasksAndTheirBlockingWork) {
    Signal started, release;
    std::atomic<bool> finished = false, answered = false;
    std::thread releaser;
    {
        Runtime rt;
        ASSERT_TRUE(rt.post([&] {
            run_blocking(
                rt.blocking(),
                [&] {
                    started.set();
                    release.wait();
                    finished = true;
                },
                [&](std::expected<void, std::string>) { answered = true; });
        }));
        ASSERT_TRUE(started.wait());
        // Lets the work end only once destruction has reached the blocking pool, seen as its
        // first refused submission.
        releaser = std::thread([&rt, &release] {
            while (rt.blocking().submit([] {})) std::this_thread::yield();
            // Comes after the last use of rt: once the work ends, destruction can complete.
            release.set();
        });
    }
    // Read with no wait: leaving the block must itself have waited for the work and then its
    // completion.
    EXPECT_TRUE(finished);
    EXPECT_TRUE(answered);
    releaser.join();
}

}  // namespace
}  // namespace runtime
