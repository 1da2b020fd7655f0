#include "runtime/runtime.hpp"

#include <algorithm>
#include <asio/post.hpp>
#include <asio/thread_pool.hpp>
#include <mutex>
#include <thread>
#include <utility>

namespace runtime {

struct Runtime::Tasks {
    explicit Tasks(std::size_t threads) : pool(threads) {}

    // Held across the check and the post, so that no task slips in after join() has begun.
    std::mutex mutex;
    bool closed = false;
    asio::thread_pool pool;
    std::once_flag shutdown_once;
};

std::size_t task_thread_count(unsigned hardware_threads) {
    return std::clamp<std::size_t>(hardware_threads, 2, 8);
}

Runtime::Runtime(RuntimeOptions options)
    : task_threads_(options.task_threads != 0
                        ? options.task_threads
                        : task_thread_count(std::thread::hardware_concurrency())),
      blocking_(options.blocking),
      tasks_(std::make_unique<Tasks>(task_threads_)) {}

Runtime::~Runtime() { shutdown(); }

bool Runtime::post(Task task) {
    std::lock_guard lock(tasks_->mutex);
    if (tasks_->closed) return false;
    asio::post(tasks_->pool, [task = std::move(task)]() mutable {
        // Asio would let it end the thread and with it the program.
        try {
            task();
        } catch (...) {
        }
    });
    return true;
}

void Runtime::shutdown() {
    std::call_once(tasks_->shutdown_once, [this] {
        {
            std::lock_guard lock(tasks_->mutex);
            tasks_->closed = true;
        }
        // Tasks still running may hand work to the blocking pool, so it closes only after them.
        tasks_->pool.join();
        blocking_.shutdown();
    });
}

}  // namespace runtime
