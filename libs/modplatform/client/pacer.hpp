#pragma once
// The pauses of the platform clients, and the one pacing of CurseForge requests per process.

#include <chrono>
#include <functional>
#include <mutex>

namespace modplatform {

// Blocks the calling thread for the given time. Tests pass one that records the waits.
using Pause = std::function<void(std::chrono::milliseconds)>;
Pause thread_pause();

// Lets CurseForge requests through at least 220 ms apart, however many threads ask, in the
// order the lock is granted. The application holds one and every CurseForge client shares it.
class CurseforgePacer {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::milliseconds kSpacing{220};

    explicit CurseforgePacer(Clock now = &std::chrono::steady_clock::now,
                             Pause pause = thread_pause());

    // Returns when the caller may send its request; the first one never waits.
    void throttle();
    // The retry waits of CurseForge requests, through the same sleep.
    void wait(std::chrono::milliseconds time) const { pause_(time); }

private:
    Clock now_;
    Pause pause_;
    std::mutex mutex_;
    std::chrono::steady_clock::time_point last_;
};

}  // namespace modplatform
