/*
 * Gives run_blocking work and a completion and checks what the completion receives: the work's
 * value, the text of an escaped exception, or no call at all when the pool refuses. Accepted
 * closures run on a pool worker while the test thread waits. A completion that sets a Signal does
 * so last, so the captured locals can be read without a lock once the wait succeeds.
 */
#include "runtime/run_blocking.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "wait.hpp"

namespace runtime {
namespace {

using testing::eventually;
using testing::Signal;

// Passed as keep_alive so that a worker with nothing to do still counts as idle when a test looks
// for it.
constexpr auto kForever = std::chrono::hours(1);

TEST(RunBlocking, HandsTheValueToTheCompletionOnTheWorkersThread) {
    Signal done_called;
    std::thread::id work_thread, done_thread;
    // Starts as an error, so a completion that never ran cannot pass for the value 42.
    std::expected<int, std::string> got = std::unexpected("not called");
    BlockingPool pool;
    auto owned = std::make_unique<int>(42);  // move-only work is fine
    ASSERT_TRUE(run_blocking(
        pool,
        [&, owned = std::move(owned)] {
            work_thread = std::this_thread::get_id();
            return *owned;
        },
        [&](std::expected<int, std::string> result) {
            done_thread = std::this_thread::get_id();
            got = std::move(result);
            done_called.set();
        }));
    ASSERT_TRUE(done_called.wait());
    EXPECT_EQ(got, 42);
    EXPECT_EQ(done_thread, work_thread);
    EXPECT_NE(work_thread, std::this_thread::get_id());
}

TEST(RunBlocking, KeepsAnExpectedResultWhole) {
    using Result = std::expected<std::string, std::string>;
    Signal done_called;
    // Two layers: the outer error is for an exception that escaped the work, the inner one for a
    // failure the work returned. Starting with an outer error makes has_value() fail unless the
    // completion ran.
    std::expected<Result, std::string> got = std::unexpected("not called");
    BlockingPool pool;
    std::function<Result()> work = [] { return Result(std::unexpected("no such instance")); };
    ASSERT_TRUE(
        run_blocking<Result>(pool, std::move(work), [&](std::expected<Result, std::string> result) {
            got = std::move(result);
            done_called.set();
        }));
    ASSERT_TRUE(done_called.wait());
    ASSERT_TRUE(got.has_value()) << "the work's own failure is a value, not a panic";
    EXPECT_EQ(*got, Result(std::unexpected("no such instance")));
}

struct Quiet : std::exception {
    const char* what() const noexcept override { return "quiet failure"; }
};

TEST(RunBlocking, TurnsAnEscapingExceptionIntoItsText) {
    struct Case {
        const char* name;
        std::function<void()> thrower;
        std::string text;
    };
    const Case cases[] = {
        {"runtime_error", [] { throw std::runtime_error("disk is full"); }, "disk is full"},
        {"own std::exception", [] { throw Quiet(); }, "quiet failure"},
        {"not a std::exception", [] { throw 7; }, std::string(kUnknownExceptionText)},
    };
    BlockingPool pool;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Signal done_called;
        std::expected<int, std::string> got = 0;
        ASSERT_TRUE(run_blocking(
            pool,
            [&] {
                c.thrower();
                // Not reached, but it gives the lambda the int result that the completion's
                // parameter needs.
                return 1;
            },
            [&](std::expected<int, std::string> result) {
                got = std::move(result);
                done_called.set();
            }));
        ASSERT_TRUE(done_called.wait());
        EXPECT_EQ(got, std::unexpected(c.text));
    }
}

TEST(RunBlocking, SupportsWorkWithoutAValue) {
    Signal done_called;
    std::expected<void, std::string> ok = std::unexpected("not called");
    BlockingPool pool;
    ASSERT_TRUE(run_blocking(
        pool, [] {},
        [&](std::expected<void, std::string> result) {
            ok = result;
            done_called.set();
        }));
    ASSERT_TRUE(done_called.wait());
    EXPECT_TRUE(ok.has_value());
}

TEST(RunBlocking, CallsNeitherWorkNorCompletionWhenRefused) {
    Signal release;
    BlockingPool pool({.max_threads = 1, .keep_alive = kForever});
    // Takes up the single worker until release is set, so the next submission finds no thread for
    // it.
    ASSERT_TRUE(pool.submit([&] { release.wait(); }));

    auto held = std::make_shared<int>(0);
    std::atomic<int> calls = 0;
    EXPECT_FALSE(run_blocking(
        pool, [&calls, held] { return ++calls; },
        [&calls, held](std::expected<int, std::string>) { ++calls; }));
    // The test's own pointer is the one owner left; a closure still kept somewhere would raise the
    // count to 2 or 3.
    EXPECT_EQ(held.use_count(), 1) << "both closures are destroyed before run_blocking returns";
    release.set();
    pool.shutdown();
    EXPECT_EQ(calls, 0);
}

TEST(RunBlocking, CompletesOnceEvenWhenTheCompletionThrows) {
    std::atomic<int> completions = 0;
    Signal ran;
    BlockingPool pool({.max_threads = 1, .keep_alive = kForever});
    ASSERT_TRUE(run_blocking(
        pool, [] { return 1; },
        [&](std::expected<int, std::string>) {
            // If the completion were called inside the try block that guards the work, its own
            // exception would bring a second call and the count would reach 2.
            ++completions;
            throw std::runtime_error("completion failed");
        }));
    // Waits until the throwing job is over: with one thread at most, a submission made while it is
    // busy would be refused.
    ASSERT_TRUE(eventually([&] { return pool.idle_threads() == 1; }));
    ASSERT_TRUE(pool.submit([&] { ran.set(); }));
    EXPECT_TRUE(ran.wait());
    EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace runtime
