#include "app/frame/workers.hpp"

#include <system_error>
#include <utility>

namespace app {

namespace {

// What a new thread is handed: its own entry, and the state that outlives the Workers object.
template <class State, class Thread>
struct Start {
    std::shared_ptr<State> state;
    Thread* thread;
};

}  // namespace

void Workers::enter(State& state) {
    std::lock_guard lock(state.mutex);
    ++state.count;
}

void Workers::leave(State& state) {
    std::lock_guard lock(state.mutex);
    --state.count;
    state.idle
        .notify_all();  // under the lock: a waiter may go on to end the process once it sees 0
}

void Workers::watch(State& state, bool on) {
    std::lock_guard lock(state.mutex);
    if (on)
        ++state.watching;
    else
        --state.watching;
    state.idle.notify_all();
}

void Workers::reap(State& state) {
    for (auto it = state.threads.begin(); it != state.threads.end();) {
        if (!it->ended) {
            ++it;
            continue;
        }
        it->id.join();  // the thread only returns after marking itself ended
        it = state.threads.erase(it);
    }
}

void Workers::run(void* raw) {
    std::unique_ptr<Start<State, Thread>> start(static_cast<Start<State, Thread>*>(raw));
    State& state = *start->state;
    {
        // Destroyed before the count drops: what the work holds is given back first.
        std::function<void()> work = std::move(start->thread->work);
        work();
    }
    std::lock_guard lock(state.mutex);
    start->thread->ended = true;
    --state.count;
    state.idle.notify_all();
}

void Workers::start(std::function<void()> work, std::string name) {
    std::function<void()> dropped;  // destroyed outside the lock: it may hold a token
    std::unique_lock lock(state_->mutex);
    reap(*state_);
    Thread& thread = state_->threads.emplace_back();
    thread.work = std::move(work);
    thread.name = std::move(name);
    auto start = std::make_unique<Start<State, Thread>>(Start<State, Thread>{state_, &thread});
    ++state_->count;
    auto started = spawn_(&Workers::run, start.get(), 0);
    if (!started) {
        --state_->count;
        dropped = std::move(thread.work);
        state_->threads.pop_back();
        lock.unlock();
        throw std::system_error(started.error());
    }
    thread.id = std::move(*started);
    (void)start.release();  // the thread owns it now
}

bool Workers::wait_idle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(state_->mutex);
    const bool idle = state_->idle.wait_for(lock, timeout, [&] { return state_->count == 0; });
    reap(*state_);
    return idle;
}

bool Workers::wait_settled(std::chrono::milliseconds timeout) {
    std::unique_lock lock(state_->mutex);
    const bool settled =
        state_->idle.wait_for(lock, timeout, [&] { return state_->count == state_->watching; });
    reap(*state_);
    return settled;
}

void Workers::wait_games() {
    std::unique_lock lock(state_->mutex);
    state_->idle.wait(lock, [&] { return state_->watching == 0; });
    reap(*state_);
}

std::vector<std::string> Workers::running() const {
    std::lock_guard lock(state_->mutex);
    std::vector<std::string> names;
    for (const Thread& thread : state_->threads)
        if (!thread.ended) names.push_back(thread.name);
    return names;
}

std::size_t Workers::unjoined() const {
    std::lock_guard lock(state_->mutex);
    return state_->threads.size();
}

Workers::~Workers() {
    std::lock_guard lock(state_->mutex);
    reap(*state_);
    // No one is left to join a thread still running: it frees itself when it ends. Its entry
    // stays, since the thread marks it ended.
    for (Thread& thread : state_->threads) thread.id.detach();
}

}  // namespace app
