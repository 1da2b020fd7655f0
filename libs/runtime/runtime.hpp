#pragma once
// The launcher's run time: a few task threads for commands, and the blocking pool their
// blocking work goes to.

#include <cstddef>
#include <memory>

#include "runtime/blocking_pool.hpp"
#include "runtime/run_blocking.hpp"

namespace runtime {

struct RuntimeOptions {
    // 0: task_thread_count(std::thread::hardware_concurrency()).
    std::size_t task_threads = 0;
    BlockingPoolOptions blocking;
};

// Task threads for a machine with this many hardware threads: at least 2, so one slow task
// never stalls the rest, and at most 8, since tasks hand their waiting to the blocking pool.
std::size_t task_thread_count(unsigned hardware_threads);

class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    // Same as shutdown().
    ~Runtime();

    // Queues a task for a task thread; false after shutdown has begun. An exception escaping a
    // task is caught so that the thread lives on.
    bool post(Task task);

    BlockingPool& blocking() { return blocking_; }

    // Refuses new tasks, waits for the posted ones, then shuts the blocking pool down (waiting
    // for its running tasks). Must not be called from a posted task or a blocking one.
    void shutdown();

    std::size_t task_threads() const { return task_threads_; }

private:
    struct Tasks;

    std::size_t task_threads_;
    BlockingPool blocking_;
    std::unique_ptr<Tasks> tasks_;
};

}  // namespace runtime
