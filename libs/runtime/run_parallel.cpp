#include "runtime/run_parallel.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <system_error>

#include "platform/thread/thread.hpp"

namespace runtime {

std::size_t worker_count(std::size_t at_most, std::size_t items) {
    return at_most == 0 ? 1 : std::min(at_most, items);
}

namespace parallel_detail {

namespace {

constexpr std::size_t kStackSize = 2 * 1024 * 1024;

// What one call's threads share. The completion queue counts its open ends: one per worker
// and the caller's own until every worker has started, so "all ends released" means every
// worker has stored its last result.
struct Batch {
    std::size_t items = 0;
    const std::function<void(std::size_t)>* run_item = nullptr;
    std::atomic<std::size_t> next{0};

    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::size_t> finished;
    std::size_t open_ends = 1;
    bool panicked = false;

    void work() {
        for (;;) {
            const std::size_t i = next.fetch_add(1);
            if (i >= items) break;
            try {
                (*run_item)(i);
            } catch (...) {
                // The worker ends; the others take what is left.
                const std::lock_guard guard(lock);
                panicked = true;
                break;
            }
            {
                const std::lock_guard guard(lock);
                finished.push_back(i);
            }
            changed.notify_one();
        }
        release();
    }

    void release() {
        {
            const std::lock_guard guard(lock);
            --open_ends;
        }
        changed.notify_one();
    }
};

void worker_main(void* batch) { static_cast<Batch*>(batch)->work(); }

}  // namespace

std::expected<void, std::string> run_batch(std::size_t items, std::size_t at_most,
                                           const std::function<void(std::size_t)>& run_item,
                                           const ItemDone& on_done) {
    if (items == 0) return {};
    Batch batch;
    batch.items = items;
    batch.run_item = &run_item;

    const std::size_t count = worker_count(at_most, items);
    std::vector<platform::Thread> threads;
    threads.reserve(count);
    std::error_code spawn_error;
    for (std::size_t w = 0; w < count; ++w) {
        {
            const std::lock_guard guard(batch.lock);
            ++batch.open_ends;
        }
        auto thread = platform::start_thread(&worker_main, &batch, kStackSize);
        if (!thread) {
            batch.release();
            spawn_error = thread.error();
            break;
        }
        threads.push_back(std::move(*thread));
    }
    batch.release();  // the caller's own end

    const auto join_all = [&] {
        for (platform::Thread& thread : threads) thread.join();
    };
    if (spawn_error) {
        join_all();
        return std::unexpected("failed to spawn thread: " + spawn_error.message() + " (os error " +
                               std::to_string(spawn_error.value()) + ")");
    }

    // A throwing callback must not leave the workers running on this frame: it is held until
    // every worker has ended, then becomes the call's failure like an item's work that throws.
    std::exception_ptr thrown;
    std::unique_lock guard(batch.lock);
    for (;;) {
        batch.changed.wait(guard, [&] { return !batch.finished.empty() || batch.open_ends == 0; });
        if (batch.finished.empty()) break;
        const std::size_t i = batch.finished.front();
        batch.finished.pop_front();
        guard.unlock();
        if (on_done && !thrown) {
            try {
                on_done(i);
            } catch (...) {
                thrown = std::current_exception();
            }
        }
        guard.lock();
    }
    const bool panicked = batch.panicked;
    guard.unlock();
    join_all();

    if (thrown) return std::unexpected(std::string("a pool callback threw"));
    if (panicked) return std::unexpected(std::string("a scoped thread panicked"));
    return {};
}

}  // namespace parallel_detail

}  // namespace runtime
