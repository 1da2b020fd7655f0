#pragma once
// Counts the dedicated threads that commands start (launch, sign-in). The application never
// waits for them; the harness waits until they have finished before it ends.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace app {

class Workers {
public:
    // Held by a worker thread from its start to its last statement.
    class Token {
    public:
        explicit Token(Workers& w) : w_(&w) { w_->enter(); }
        Token(Token&& o) noexcept : w_(o.w_) { o.w_ = nullptr; }
        Token(const Token&) = delete;
        Token& operator=(const Token&) = delete;
        Token& operator=(Token&&) = delete;
        ~Token() {
            if (w_) w_->leave();
        }

    private:
        Workers* w_;
    };

    Token token() { return Token(*this); }
    // True when every worker has finished within the timeout.
    bool wait_idle(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        return idle_.wait_for(lock, timeout, [&] { return count_ == 0; });
    }

private:
    void enter() {
        std::lock_guard lock(mutex_);
        ++count_;
    }
    void leave() {
        std::lock_guard lock(mutex_);
        --count_;
        idle_.notify_all();  // under the lock: a waiter may destroy this object once it sees 0
    }

    std::mutex mutex_;
    std::condition_variable idle_;
    std::size_t count_ = 0;
};

}  // namespace app
