#pragma once
// The threads of the application's jobs (launches, sign-in, modpack jobs, presence, reports):
// every one is started here, counted from its start until its work has returned, and joined
// once it has ended. The harness and the quitting application wait a bounded time until none
// is left; one still running past that is left to the end of the process, which takes it down.

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>

namespace app {

// How long a quitting process waits for its jobs.
inline constexpr std::chrono::seconds kJobsQuitWait{30};

class Workers {
    struct State;

public:
    // Counts as a worker while it lives: for work run on a thread the caller owns.
    class Token {
    public:
        explicit Token(Workers& w) : state_(w.state_) { enter(*state_); }
        Token(Token&& o) noexcept = default;
        Token(const Token&) = delete;
        Token& operator=(const Token&) = delete;
        Token& operator=(Token&&) = delete;
        ~Token() {
            if (state_) leave(*state_);
        }

    private:
        std::shared_ptr<State> state_;
    };

    Workers() = default;
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;
    ~Workers();

    Token token() { return Token(*this); }
    // Runs `work` on a thread of its own, counted until `work` has returned and been destroyed.
    // Throws std::system_error when no thread can start; the work is then dropped unrun.
    void start(std::function<void()> work);
    // True when every worker has finished within the timeout.
    bool wait_idle(std::chrono::milliseconds timeout);

private:
    struct Thread {
        pthread_t id{};
        std::function<void()> work;
        bool ended = false;
    };
    // Shared with the running threads, so that one outliving this object still has its counter.
    struct State {
        std::mutex mutex;
        std::condition_variable idle;
        std::size_t count = 0;
        std::list<Thread> threads;
    };

    static void enter(State& state);
    static void leave(State& state);
    static void* run(void* thread);
    // Joins the threads that have ended; under the state's lock.
    static void reap(State& state);

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace app
