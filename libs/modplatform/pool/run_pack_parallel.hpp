#pragma once
// Pack work runs items in parallel through the runtime's helper; its failures become the one
// error of pack work, Other with the helper's text.

#include <utility>

#include "modplatform/error/pack_error.hpp"
#include "runtime/run_parallel.hpp"

namespace modplatform {

template <class Items, class Job>
auto run_parallel(const Items& items, std::size_t at_most, Job&& job,
                  const runtime::ItemDone& on_done = {}, const runtime::StopToken& stop = {}) {
    auto ran = runtime::run_parallel(items, at_most, std::forward<Job>(job), on_done, stop);
    using Results = typename decltype(ran)::value_type;
    if (!ran)
        return PackResult<Results>(std::unexpected(PackwizError::other(std::move(ran.error()))));
    return PackResult<Results>(std::move(*ran));
}

}  // namespace modplatform
