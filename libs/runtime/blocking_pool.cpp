/*
 * Runs tasks on threads started on demand. submit() either queues a task for an idle thread or
 * starts a thread with it, and work() keeps that thread taking tasks until the keep-alive runs out
 * or shutdown() comes. One mutex guards the queue, the idle count and the thread list; it is not
 * held while a task runs.
 */
#include "runtime/blocking_pool.hpp"

#include <algorithm>
#include <system_error>
#include <utility>

namespace runtime {
namespace {

void run_guarded(Task& task) {
    try {
        task();
    } catch (...) {
        // Nobody to hand it to: run_blocking() catches before this for callers that care.
    }
}

}  // namespace

BlockingPool::BlockingPool(BlockingPoolOptions options)
    : max_threads_(std::max<std::size_t>(options.max_threads, 1)),
      keep_alive_(options.keep_alive) {}

BlockingPool::~BlockingPool() { shutdown(); }

bool BlockingPool::submit(Task task) {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    // A notified thread stays counted in idle_ until it holds the mutex, so queued tasks are set
    // against it: with one idle thread and one task queued, 1 > 1 fails and the next task needs a
    // new thread.
    if (idle_ > queue_.size()) {
        queue_.push_back(std::move(task));
        wake_.notify_one();
        return true;
    }
    if (threads_.size() >= max_threads_) return false;
    // List iterators stay valid while other threads come and go. The new thread uses its own only
    // under the mutex, so after the assignment below.
    auto self = threads_.emplace(threads_.end());
    try {
        *self = std::thread(
            [this, self, first = std::move(task)]() mutable { work(self, std::move(first)); });
    } catch (const std::system_error&) {
        threads_.erase(self);
        return false;
    }
    return true;
}

void BlockingPool::work(Threads::iterator self, Task first) {
    run_guarded(first);
    first = nullptr;  // release what the task holds before the thread goes idle
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        wake_.wait_for(lock, keep_alive_, [this] { return !queue_.empty() || stopping_; });
        --idle_;
        // Looked at before stopping_ and even after a timeout, so that an accepted task still
        // runs.
        if (!queue_.empty()) {
            Task task = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            run_guarded(task);
            task = nullptr;
            lock.lock();
            continue;
        }
        if (stopping_) return;  // shutdown() joins it from threads_
        retire(self, lock);
        return;
    }
}

void BlockingPool::retire(Threads::iterator self, std::unique_lock<std::mutex>& lock) {
    std::thread previous = std::exchange(retired_, std::move(*self));
    threads_.erase(self);
    lock.unlock();
    if (previous.joinable()) previous.join();
}

void BlockingPool::shutdown() {
    std::call_once(shutdown_once_, [this] {
        Threads threads;
        std::thread retired;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            wake_.notify_all();
            // No thread touches threads_ or retired_ once stopping_ is set.
            threads = std::exchange(threads_, {});
            retired = std::exchange(retired_, {});
        }
        // Joined without the mutex, which these threads need in order to end.
        for (auto& t : threads) t.join();
        if (retired.joinable()) retired.join();
    });
}

std::size_t BlockingPool::threads() const {
    std::lock_guard lock(mutex_);
    return threads_.size();
}

std::size_t BlockingPool::idle_threads() const {
    std::lock_guard lock(mutex_);
    return idle_;
}

}  // namespace runtime
