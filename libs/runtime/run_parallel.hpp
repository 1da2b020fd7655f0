#pragma once
// "These items, at most K at a time": the work runs for every item of a list on a small batch of
// threads that lives only within the call; results come back one per item, in input order.
// Finished items are reported on the calling thread.

#include <cstddef>
#include <expected>
#include <functional>
#include <mutex>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/stop.hpp"

namespace runtime {

// Called on the calling thread with the position of each finished item, in completion order.
using ItemDone = std::function<void(std::size_t)>;

// 1 when `at_most` is 0, else the smaller of `at_most` and `items`.
std::size_t worker_count(std::size_t at_most, std::size_t items);

namespace parallel_detail {

// The thread machinery behind run_parallel: runs `run_item(i)` once for every i below `items`
// on worker_count threads of 2 MiB stack, each taking the next position from a shared counter.
// Fails with "a scoped thread panicked" when an exception escaped `run_item` (its worker ends;
// the others go on), "failed to spawn thread: {}" when a thread could not be started (then
// on_done is not called), or "a pool callback threw" when on_done did (it is not called
// again). Nothing is thrown.
std::expected<void, std::string> run_batch(std::size_t items, std::size_t at_most,
                                           const std::function<void(std::size_t)>& run_item,
                                           const ItemDone& on_done);

}  // namespace parallel_detail

// Runs `work(position, item, stop)` for every item of a contiguous range (a vector, an array, a
// span) and returns result i for item i. Items are read in place. The work reports its failures
// through its result; every item is run, and whether the work ends early once `stop` is requested
// is its own matter. An empty list returns at once: no thread, no callback. Fails as run_batch
// does, without results.
template <std::ranges::contiguous_range Items, class Work>
auto run_parallel(const Items& items, std::size_t at_most, Work&& work,
                  const ItemDone& on_done = {}, const StopToken& stop = {})
    -> std::expected<
        std::vector<std::invoke_result_t<
            Work&, std::size_t, const std::ranges::range_value_t<Items>&, const StopToken&>>,
        std::string> {
    using Item = std::ranges::range_value_t<Items>;
    using Result = std::invoke_result_t<Work&, std::size_t, const Item&, const StopToken&>;
    struct Slot {
        std::mutex lock;
        std::optional<Result> value;
    };
    const std::span<const Item> list(std::ranges::data(items), std::ranges::size(items));
    if (list.empty()) return std::vector<Result>{};

    std::vector<Slot> slots(list.size());
    const auto run_item = [&](std::size_t i) {
        Result result = work(i, list[i], stop);
        const std::lock_guard guard(slots[i].lock);
        slots[i].value.emplace(std::move(result));
    };
    if (auto ran = parallel_detail::run_batch(list.size(), at_most, run_item, on_done); !ran)
        return std::unexpected(std::move(ran.error()));

    std::vector<Result> results;
    results.reserve(list.size());
    for (Slot& slot : slots) {
        if (!slot.value) return std::unexpected(std::string("every slot filled"));
        results.push_back(std::move(*slot.value));
    }
    return results;
}

}  // namespace runtime
