#pragma once
// The threads of the application's jobs (launches, sign-in, modpack jobs, presence, reports):
// every one is started here, counted from its start until its work has returned, and joined
// once it has ended; work on threads of others (a command's on the blocking pool) counts
// through a token. The harness and the quitting application ask the jobs and that work to stop
// and wait a bounded time until none is left (quit_jobs); one still running past that is named
// in the log and left to the end of the process, which takes it down. A launch waiting on its
// game is passed by that wait: the quitting process stays until every game has ended and its
// launch has reported it (wait_games).

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "platform/thread/thread.hpp"
#include "runtime/stop.hpp"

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

    // Marks the calling work, already counted, as waiting on a game while it lives.
    class GameWatch {
    public:
        explicit GameWatch(Workers& w) : state_(w.state_) { watch(*state_, true); }
        GameWatch(GameWatch&& o) noexcept = default;
        GameWatch(const GameWatch&) = delete;
        GameWatch& operator=(const GameWatch&) = delete;
        GameWatch& operator=(GameWatch&&) = delete;
        ~GameWatch() {
            if (state_) watch(*state_, false);
        }

    private:
        std::shared_ptr<State> state_;
    };

    // How a thread is made: platform::start_thread, or a stand-in that fails for tests of that
    // path.
    using Spawn = std::expected<platform::Thread, std::error_code> (*)(platform::ThreadEntry, void*,
                                                                       std::size_t);

    Workers() = default;
    explicit Workers(Spawn spawn) : spawn_(spawn) {}
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;
    ~Workers();

    Token token() { return Token(*this); }
    GameWatch watch_game() { return GameWatch(*this); }
    // Runs `work` on a thread of its own, counted until `work` has returned and been destroyed;
    // `name` says what it is in the quit's log. Throws std::system_error when no thread can
    // start; the work is then dropped unrun.
    void start(std::function<void()> work, std::string name = {});
    // True when every worker has finished within the timeout.
    bool wait_idle(std::chrono::milliseconds timeout);
    // The same for every worker but those watching a game.
    bool wait_settled(std::chrono::milliseconds timeout);
    // Waits, without a bound, until no worker watches a game.
    void wait_games();
    // The names of the threads whose work has not returned, in start order.
    std::vector<std::string> running() const;
    // Threads started and not yet joined: those still running and those ended since the last
    // start or wait.
    std::size_t unjoined() const;

    // The stop of the quit: requested once, when the application quits, for work that has no
    // cancel flag of its own (a command's) and for a launch that waits on its game.
    runtime::StopToken quit_token() const { return quit_.get_token(); }
    void request_quit() { quit_.request_stop(); }

private:
    struct Thread {
        platform::Thread id;
        std::function<void()> work;
        std::string name;
        bool ended = false;
    };
    // Shared with the running threads, so that one outliving this object still has its counter.
    struct State {
        std::mutex mutex;
        std::condition_variable idle;
        std::size_t count = 0;
        std::size_t watching = 0;  // of `count`, those watching a game
        std::list<Thread> threads;
    };

    static void enter(State& state);
    static void leave(State& state);
    static void watch(State& state, bool on);
    static void run(void* thread);
    // Joins the threads that have ended; under the state's lock.
    static void reap(State& state);

    std::shared_ptr<State> state_ = std::make_shared<State>();
    Spawn spawn_ = &platform::start_thread;
    runtime::StopSource quit_;
};

}  // namespace app
