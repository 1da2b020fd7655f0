#pragma once
// Waiting in tests without racing sleeps: every wait has a generous deadline, so a fault fails
// the test instead of hanging it, and a loaded machine only makes it slower.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace runtime::testing {

inline constexpr std::chrono::milliseconds kPatience = std::chrono::seconds(30);

// A one-way flag that other threads can wait for.
class Signal {
public:
    void set() {
        std::lock_guard lock(mutex_);
        set_ = true;
        changed_.notify_all();
    }
    // False when the deadline passed first.
    bool wait(std::chrono::milliseconds patience = kPatience) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, patience, [this] { return set_; });
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool set_ = false;
};

template <class Condition>
bool eventually(Condition condition, std::chrono::milliseconds patience = kPatience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace runtime::testing
