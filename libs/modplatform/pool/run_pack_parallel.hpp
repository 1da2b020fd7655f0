#pragma once
// Pack work runs items in parallel through the runtime's helper; its failures become the one
// error of pack work, Other with the helper's text.

#include <utility>

#include "modplatform/error/pack_error.hpp"
#include "runtime/run_parallel.hpp"

namespace modplatform {

// runtime::run_parallel with its failure as a PackResult.
template <class Items, class Work>
auto run_pack_parallel(const Items& items, std::size_t at_most, Work&& work,
                       const runtime::ItemDone& on_done = {}, const runtime::StopToken& stop = {}) {
    auto ran = runtime::run_parallel(items, at_most, std::forward<Work>(work), on_done, stop);
    using Results = typename decltype(ran)::value_type;
    if (!ran)
        return PackResult<Results>(std::unexpected(PackwizError::other(std::move(ran.error()))));
    return PackResult<Results>(std::move(*ran));
}

}  // namespace modplatform
