#pragma once
// A stable sort for every compiler the tree is built with. libstdc++ 12's std::stable_sort
// calls std::get_temporary_buffer, which the same library marks deprecated, and clang (unlike
// g++) reports that use in code that instantiates it; so the order is made here from std::sort
// over positions, equal elements ordered by where they stood, and the elements moved once.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <numeric>
#include <ranges>
#include <vector>

namespace ordering {

// Like std::ranges::stable_sort(range, comp, proj): elements that compare equal keep their order.
template <std::ranges::random_access_range R, class Comp = std::ranges::less,
          class Proj = std::identity>
    requires std::ranges::sized_range<R> && std::movable<std::ranges::range_value_t<R>>
void stable_sort(R&& range, Comp comp = {}, Proj proj = {}) {
    using Difference = std::ranges::range_difference_t<R>;
    const auto first = std::ranges::begin(range);
    const std::size_t n = std::ranges::size(range);
    if (n < 2) return;
    const auto at = [&](std::size_t i) { return first + static_cast<Difference>(i); };
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::ranges::sort(order, [&](std::size_t a, std::size_t b) {
        decltype(auto) pa = std::invoke(proj, *at(a));
        decltype(auto) pb = std::invoke(proj, *at(b));
        if (std::invoke(comp, pa, pb)) return true;
        if (std::invoke(comp, pb, pa)) return false;
        return a < b;
    });
    std::vector<std::ranges::range_value_t<R>> sorted;
    sorted.reserve(n);
    for (std::size_t i : order) sorted.push_back(std::ranges::iter_move(at(i)));
    std::ranges::move(sorted, first);
}

}  // namespace ordering
