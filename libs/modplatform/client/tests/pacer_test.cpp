/*
 * Drives the pacer on a fake clock, so the expected waits are exact and no test really sleeps. A
 * test builds its pacer from a FakeTime, moves the time by hand where it needs to and compares the
 * recorded waits.
 */
#include "modplatform/client/pacer.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace modplatform {
namespace {

using std::chrono::milliseconds;

// A clock that moves only when told to or when the pacer pauses.
struct FakeTime {
    std::chrono::steady_clock::time_point now{std::chrono::hours(5)};
    std::vector<milliseconds> waits;

    // Both callbacks capture this, so the FakeTime must stay in place and outlive the pacer. The
    // pacer holds a mutex and can be neither copied nor moved; returning it works because it is
    // built directly in the caller's variable.
    CurseforgePacer pacer() {
        return CurseforgePacer([this] { return now; },
                               [this](milliseconds t) {
                                   waits.push_back(t);
                                   // Moves the clock as a real sleep would, so that the pacer's
                                   // reading after the pause includes the wait.
                                   now += t;
                               });
    }
};

TEST(CurseforgePacer, FirstThrottleNeverWaits) {
    FakeTime time;
    auto pacer = time.pacer();
    pacer.throttle();
    EXPECT_TRUE(time.waits.empty());
}

TEST(CurseforgePacer, BackToBackWaitsTheSpacingLessTheElapsedTime) {
    struct Case {
        milliseconds between;
        std::vector<milliseconds> waits;
    };
    const std::vector<Case> cases = {
        {milliseconds(0), {milliseconds(220)}},
        {milliseconds(100), {milliseconds(120)}},
        {milliseconds(219), {milliseconds(1)}},
        {milliseconds(220), {}},
        {milliseconds(5000), {}},
    };
    // A fresh clock and pacer for each row keep its waits apart from the others. With 100 ms
    // between the calls, 220 - 100 leaves a wait of 120 ms.
    for (const auto& c : cases) {
        FakeTime time;
        auto pacer = time.pacer();
        pacer.throttle();
        time.now += c.between;
        pacer.throttle();
        EXPECT_EQ(time.waits, c.waits) << c.between.count() << " ms";
    }
}

TEST(CurseforgePacer, SpacingCountsFromTheEndOfTheWait) {
    FakeTime time;
    auto pacer = time.pacer();
    // The first call passes, the second waits 220 ms and the third waits 220 ms again. Had the
    // second been recorded at its arrival, the third would find 220 ms elapsed and not wait.
    for (int i = 0; i < 3; ++i) pacer.throttle();
    EXPECT_EQ(time.waits, (std::vector<milliseconds>{milliseconds(220), milliseconds(220)}));
}

TEST(CurseforgePacer, ClockBehindTheLastRequestCountsAsNoTimeElapsed) {
    FakeTime time;
    auto pacer = time.pacer();
    pacer.throttle();
    // The elapsed time would be -50 ms and the wait 270 ms; counted as zero, it leaves the plain
    // 220 ms.
    time.now -= milliseconds(50);
    pacer.throttle();
    EXPECT_EQ(time.waits, std::vector<milliseconds>{milliseconds(220)});
}

TEST(CurseforgePacer, RetryWaitsGoThroughThePause) {
    FakeTime time;
    auto pacer = time.pacer();
    // No throttle comes first: the 600 ms reach the pause unchanged, whatever the spacing.
    pacer.wait(milliseconds(600));
    EXPECT_EQ(time.waits, std::vector<milliseconds>{milliseconds(600)});
}

}  // namespace
}  // namespace modplatform
