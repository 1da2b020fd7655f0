// The job starter and the worker threads behind it: claims, cancel flags, the last event after
// both are given back, and threads that end after the Workers object that started them.
#include "app/frame/jobs.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <future>
#include <set>
#include <thread>

#include "app/testing/test_doubles.hpp"

namespace app {
namespace {

using namespace std::chrono_literals;

// Records, at each delivery, whether the job's flag and claim were still held.
class WitnessEvents : public EventSink {
public:
    WitnessEvents(std::shared_ptr<CancelFlags> flags,
                  std::shared_ptr<Locked<std::set<std::string>>> claims)
        : flags_(std::move(flags)), claims_(std::move(claims)) {}
    std::promise<std::string> seen;

protected:
    std::expected<void, std::string> deliver(std::string_view name, std::string payload) override {
        const bool flag = flags_->with([](const auto& m) { return m.contains("job"); });
        const bool claim = claims_->with([](const auto& s) { return s.contains("job"); });
        seen.set_value(std::string(name) + " " + payload + (flag ? " flag" : "") +
                       (claim ? " claim" : ""));
        return {};
    }

private:
    std::shared_ptr<CancelFlags> flags_;
    std::shared_ptr<Locked<std::set<std::string>>> claims_;
};

class Jobs : public ::testing::Test {
protected:
    JobPlan plan() {
        JobPlan s;
        s.name = "job";
        s.what = "test job of 'job'";
        s.cancellable = true;
        s.claim = [claims = claims_]() -> std::expected<void, std::string> {
            if (!claims->with([](auto& set) { return set.insert("job").second; }))
                return std::unexpected("taken");
            return {};
        };
        s.release = [claims = claims_] { claims->with([](auto& set) { set.erase("job"); }); };
        return s;
    }
    bool flag_left() {
        return flags_->with([](const auto& m) { return m.contains("job"); });
    }

    std::shared_ptr<CancelFlags> flags_ = std::make_shared<CancelFlags>();
    std::shared_ptr<Locked<std::set<std::string>>> claims_ =
        std::make_shared<Locked<std::set<std::string>>>();
    WitnessEvents events_{flags_, claims_};
    Workers workers_;
    JobHost host_{&workers_, &events_, flags_};
};

TEST_F(Jobs, TheLastEventFollowsTheReleaseAndTheCountFollowsTheEvent) {
    std::promise<void> go;
    std::shared_future<void> gate = go.get_future().share();
    std::atomic<bool> saw_cancel = false;
    ASSERT_TRUE(start_job(host_, plan(), [&, gate](Job& job) -> std::optional<JobEvent> {
        gate.wait();
        saw_cancel = job.cancelled();
        return JobEvent{"test://done", job.name()};
    }));
    // A second start under the held name is refused and leaves the first one's flag alone.
    auto second =
        start_job(host_, plan(), [](Job&) -> std::optional<JobEvent> { return std::nullopt; });
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error(), "taken");
    ASSERT_TRUE(flag_left());
    flags_->with([](auto& m) { m.at("job").request_stop(); });  // as cancel_op does
    EXPECT_FALSE(workers_.wait_idle(50ms));

    go.set_value();
    EXPECT_EQ(events_.seen.get_future().get(), "test://done job");
    EXPECT_TRUE(workers_.wait_idle(10s));
    EXPECT_TRUE(saw_cancel);
    EXPECT_FALSE(flag_left());
}

TEST_F(Jobs, RunOnTheCallingThreadAnswersAndSendsTheLastEvent) {
    auto answer = run_job<int>(host_, plan(), [&](Job& job) -> JobEnd<int> {
        EXPECT_TRUE(flag_left());
        EXPECT_FALSE(workers_.wait_idle(0ms));  // counted while it runs
        job.finish();                           // early: what follows runs without the claim
        EXPECT_FALSE(flag_left());
        return {7, JobEvent{"test://end", "x"}};
    });
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, 7);
    EXPECT_EQ(events_.seen.get_future().get(), "test://end x");
    EXPECT_TRUE(workers_.wait_idle(0ms));

    claims_->with([](auto& set) { set.insert("job"); });
    auto refused = run_job<int>(host_, plan(), [](Job&) -> JobEnd<int> {
        return {1, std::nullopt};
    });
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "taken");
    EXPECT_FALSE(flag_left());
}

TEST_F(Jobs, AJobWhoseThreadCannotStartGivesBackItsClaimAndFlag) {
    Workers failing([](platform::ThreadEntry, void*,
                       std::size_t) -> std::expected<platform::Thread, std::error_code> {
        return std::unexpected(std::error_code(EAGAIN, std::generic_category()));
    });
    JobHost host{&failing, &events_, flags_};
    bool ran = false;
    auto started = start_job(host, plan(), [&](Job&) -> std::optional<JobEvent> {
        ran = true;
        return std::nullopt;
    });
    ASSERT_FALSE(started);
    EXPECT_TRUE(started.error().starts_with("could not start the test job of 'job': "))
        << started.error();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(flag_left());
    EXPECT_FALSE(claims_->with([](const auto& set) { return set.contains("job"); }));
    EXPECT_TRUE(failing.wait_idle(0ms));
}

TEST_F(Jobs, AQuitStopsTheCancellableJobsAndNamesWhatIsLeft) {
    // One job ends only on its stop; the other cannot be cancelled and waits for the test.
    ASSERT_TRUE(start_job(host_, plan(), [](Job& job) -> std::optional<JobEvent> {
        while (!job.cancelled()) std::this_thread::sleep_for(1ms);
        return JobEvent{"test://done", "cancelled"};
    }));
    std::promise<void> go;
    JobPlan stubborn;
    stubborn.name = "other";
    stubborn.what = "stubborn job";
    ASSERT_TRUE(start_job(host_, stubborn,
                          [gate = go.get_future().share()](Job&) -> std::optional<JobEvent> {
                              gate.wait();
                              return std::nullopt;
                          }));
    // Work counted on a thread of its own, as a command's is, that ends only on the quit's stop
    // and is waited for.
    std::atomic<bool> quit_seen = false;
    std::thread command([&quit_seen, counted = workers_.token(), quit = workers_.quit_token()] {
        while (!quit.stop_requested()) std::this_thread::sleep_for(1ms);
        quit_seen = true;
    });
    std::future<std::string> seen = events_.seen.get_future();
    EXPECT_EQ(seen.wait_for(0ms), std::future_status::timeout);
    EXPECT_EQ(quit_jobs(workers_, *flags_, 200ms), std::vector<std::string>{"stubborn job"});
    EXPECT_EQ(seen.get(), "test://done cancelled");
    go.set_value();
    EXPECT_TRUE(quit_jobs(workers_, *flags_, 10s).empty());
    EXPECT_TRUE(quit_seen);
    command.join();
}

// A launch waiting on its game neither holds the quit's bounded wait nor is named by it; the
// quit then waits for it to the end.
TEST_F(Jobs, AQuitPassesByALaunchWatchingItsGameAndThenWaitsForIt) {
    std::promise<void> game_over;
    std::atomic<bool> reported = false;
    JobPlan launch;
    launch.name = "game";
    launch.what = "launch of 'game'";
    ASSERT_TRUE(start_job(
        host_, launch,
        [this, gate = game_over.get_future().share(), &reported](Job&) -> std::optional<JobEvent> {
            auto watch = workers_.watch_game();
            gate.wait();
            std::this_thread::sleep_for(50ms);  // the play time, the hook
            reported = true;
            return std::nullopt;
        }));
    EXPECT_TRUE(quit_jobs(workers_, *flags_, 5s).empty());
    std::thread ends([&game_over] {
        std::this_thread::sleep_for(100ms);
        game_over.set_value();
    });
    workers_.wait_games();
    EXPECT_TRUE(reported);
    ends.join();
}

TEST(Workers, AThreadMayOutliveItsWorkersObject) {
    std::promise<void> go;
    std::promise<void> ended;
    {
        Workers workers;
        workers.start([gate = go.get_future().share(), &ended] {
            gate.wait();
            ended.set_value();
        });
        EXPECT_FALSE(workers.wait_idle(20ms));
    }
    go.set_value();
    EXPECT_EQ(ended.get_future().wait_for(10s), std::future_status::ready);
}

TEST(Workers, FinishedThreadsAreJoinedAndTokensCount) {
    Workers workers;
    std::atomic<int> runs = 0;
    for (int i = 0; i < 50; ++i) workers.start([&] { ++runs; });
    EXPECT_TRUE(workers.wait_idle(10s));
    EXPECT_EQ(runs, 50);
    EXPECT_EQ(workers.unjoined(), 0u);  // the wait joined every thread that had ended
    {
        Workers::Token held = workers.token();
        EXPECT_FALSE(workers.wait_idle(0ms));
    }
    EXPECT_TRUE(workers.wait_idle(0ms));
}

}  // namespace
}  // namespace app
