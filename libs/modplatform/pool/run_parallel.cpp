#include "modplatform/pool/run_parallel.hpp"

#include <fmt/format.h>
#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <system_error>

namespace modplatform {

std::size_t pool_worker_count(std::size_t requested, std::size_t items) {
    return requested == 0 ? 1 : std::min(requested, items);
}

namespace pool_detail {

namespace {

constexpr std::size_t kStackSize = 2 * 1024 * 1024;
// How long the calling thread waits for a finished item before it polls the cancel check.
constexpr std::chrono::milliseconds kPollInterval{100};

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

void* worker_main(void* batch) {
    static_cast<Batch*>(batch)->work();
    return nullptr;
}

// Starts one worker with the pool's stack size; the system's error code when it cannot.
int start_worker(Batch& batch, pthread_t& thread) {
    pthread_attr_t attributes;
    if (int rc = pthread_attr_init(&attributes); rc != 0) return rc;
    int rc = pthread_attr_setstacksize(&attributes, kStackSize);
    if (rc == 0) rc = pthread_create(&thread, &attributes, &worker_main, &batch);
    pthread_attr_destroy(&attributes);
    return rc;
}

}  // namespace

PackResult<void> run_batch(std::size_t items, std::size_t requested,
                           const std::function<void(std::size_t)>& run_item,
                           const PoolDone& on_done, const PoolCancel& should_cancel,
                           std::atomic<bool>& cancelled) {
    if (items == 0) return {};
    Batch batch;
    batch.items = items;
    batch.run_item = &run_item;

    const std::size_t count = pool_worker_count(requested, items);
    std::vector<pthread_t> threads;
    threads.reserve(count);
    int spawn_error = 0;
    for (std::size_t w = 0; w < count; ++w) {
        {
            const std::lock_guard guard(batch.lock);
            ++batch.open_ends;
        }
        pthread_t thread{};
        if (int rc = start_worker(batch, thread); rc != 0) {
            batch.release();
            spawn_error = rc;
            break;
        }
        threads.push_back(thread);
    }
    batch.release();  // the caller's own end

    const auto join_all = [&] {
        for (pthread_t thread : threads) pthread_join(thread, nullptr);
    };
    if (spawn_error != 0) {
        join_all();
        const std::error_code code(spawn_error, std::generic_category());
        return std::unexpected(PackwizError::other(
            fmt::format("failed to spawn thread: {} (os error {})", code.message(), spawn_error)));
    }

    // A throwing callback must not leave the workers running on this frame: it is held until
    // every worker has ended, then becomes the call's failure like a throwing job.
    std::exception_ptr thrown;
    const auto poll_cancel = [&] {
        if (thrown || cancelled.load() || !should_cancel) return;
        try {
            if (should_cancel()) cancelled.store(true);
        } catch (...) {
            thrown = std::current_exception();
        }
    };
    std::unique_lock guard(batch.lock);
    for (;;) {
        batch.changed.wait_for(guard, kPollInterval,
                               [&] { return !batch.finished.empty() || batch.open_ends == 0; });
        if (!batch.finished.empty()) {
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
            poll_cancel();
            guard.lock();
            continue;
        }
        if (batch.open_ends == 0) break;
        guard.unlock();
        poll_cancel();
        guard.lock();
    }
    const bool panicked = batch.panicked;
    guard.unlock();
    join_all();

    if (thrown) return std::unexpected(PackwizError::other("a pool callback threw"));
    if (panicked) return std::unexpected(PackwizError::other("a scoped thread panicked"));
    return {};
}

}  // namespace pool_detail

}  // namespace modplatform
