#pragma once
// The blocking pool: threads for work that may hold a thread for minutes (files, network,
// archives, waiting on a lock), kept off the run time's few task threads.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

namespace runtime {

// A closure run once on a thread of the pool or the run time; the application's running jobs
// (app::Job) are another thing.
using Task = std::move_only_function<void()>;

struct BlockingPoolOptions {
    // Threads never exceed this; a submission that would need one more is refused. At least 1.
    std::size_t max_threads = 512;
    // How long an idle thread waits for work before it leaves.
    std::chrono::milliseconds keep_alive = std::chrono::seconds(10);
};

// Elastic: a task takes an idle thread when there is one, else starts a new thread while the
// count is below the cap. Every accepted task runs exactly once, on its own thread.
class BlockingPool {
public:
    explicit BlockingPool(BlockingPoolOptions options = {});
    BlockingPool(const BlockingPool&) = delete;
    BlockingPool& operator=(const BlockingPool&) = delete;
    // Same as shutdown().
    ~BlockingPool();

    // False, at once, when the pool is at its cap with no idle thread, when the system refuses
    // a new thread, or after shutdown; the task is then destroyed without running. An exception
    // escaping the task is caught so that its thread lives on; run_blocking() hands it to the
    // caller instead.
    bool submit(Task task);

    // Refuses new tasks, lets accepted ones finish and joins every thread. Must not be called
    // from one of the pool's own tasks.
    void shutdown();

    std::size_t threads() const;
    std::size_t idle_threads() const;
    std::size_t max_threads() const { return max_threads_; }

private:
    using Threads = std::list<std::thread>;

    void work(Threads::iterator self, Task first);
    void retire(Threads::iterator self, std::unique_lock<std::mutex>& lock);

    const std::size_t max_threads_;
    const std::chrono::milliseconds keep_alive_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    // Only tasks promised to an idle thread wait here, so queue_.size() <= idle_ always holds;
    // a task that starts a thread is handed to it directly.
    std::deque<Task> queue_;
    std::size_t idle_ = 0;
    Threads threads_;
    // The last thread that left on keep-alive; the next one to leave joins it, so at most one
    // ended thread waits to be joined.
    std::thread retired_;
    bool stopping_ = false;
    std::once_flag shutdown_once_;
};

}  // namespace runtime
