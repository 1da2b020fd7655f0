#pragma once
// The one worker pool of pack work: a job runs for every item of a list on a small batch of
// threads that lives only within the call; results come back one per item, in input order.
// Finished items are reported, and the cancel check polled, on the calling thread.

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <ranges>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "modplatform/error/pack_error.hpp"

namespace modplatform {

// Called on the calling thread with the position of each finished item, in completion order.
using PoolDone = std::function<void(std::size_t)>;
// Polled on the calling thread after every finished item and at least every 100 ms; once it
// answers true the pool raises the flag the jobs see, and it is not asked again.
using PoolCancel = std::function<bool()>;

// 1 when `requested` is 0, else the smaller of `requested` and `items`.
std::size_t pool_worker_count(std::size_t requested, std::size_t items);

namespace pool_detail {

// The thread machinery behind run_parallel: runs `run_item(i)` once for every i below `items`
// on pool_worker_count threads of 2 MiB stack, each taking the next position from a shared
// counter. Fails with Other "a scoped thread panicked" when an exception escaped `run_item`
// (its worker ends; the others go on), "failed to spawn thread: {}" when a thread could not
// be started (then neither callback is called), or "a pool callback threw" when on_done or
// should_cancel did (neither is called again). Nothing is thrown.
PackResult<void> run_batch(std::size_t items, std::size_t requested,
                           const std::function<void(std::size_t)>& run_item,
                           const PoolDone& on_done, const PoolCancel& should_cancel,
                           std::atomic<bool>& cancelled);

}  // namespace pool_detail

// Runs `job(position, item, cancelled)` for every item of a contiguous range (a vector, an
// array, a span) and returns result i for item i. Items are read in place. The job reports its
// failures through its result; whether it honours `cancelled` is its own matter. An empty list
// returns at once: no thread, no callback. Fails as run_batch does, without results.
template <std::ranges::contiguous_range Items, class Job>
auto run_parallel(const Items& items, std::size_t requested, Job&& job,
                  const PoolDone& on_done = {}, const PoolCancel& should_cancel = {})
    -> PackResult<std::vector<std::invoke_result_t<
        Job&, std::size_t, const std::ranges::range_value_t<Items>&, const std::atomic<bool>&>>> {
    using Item = std::ranges::range_value_t<Items>;
    using Result = std::invoke_result_t<Job&, std::size_t, const Item&, const std::atomic<bool>&>;
    struct Slot {
        std::mutex lock;
        std::optional<Result> value;
    };
    const std::span<const Item> list(std::ranges::data(items), std::ranges::size(items));
    if (list.empty()) return std::vector<Result>{};

    std::vector<Slot> slots(list.size());
    std::atomic<bool> cancelled{false};
    const auto run_item = [&](std::size_t i) {
        Result result = job(i, list[i], std::as_const(cancelled));
        const std::lock_guard guard(slots[i].lock);
        slots[i].value.emplace(std::move(result));
    };
    if (auto ran = pool_detail::run_batch(list.size(), requested, run_item, on_done, should_cancel,
                                          cancelled);
        !ran) {
        return std::unexpected(std::move(ran.error()));
    }

    std::vector<Result> results;
    results.reserve(list.size());
    for (Slot& slot : slots) {
        if (!slot.value) return std::unexpected(PackwizError::other("every slot filled"));
        results.push_back(std::move(*slot.value));
    }
    return results;
}

}  // namespace modplatform
