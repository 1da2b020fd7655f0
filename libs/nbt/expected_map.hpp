#pragma once
// What std::expected::transform does, for the readers: g++ 12's std::expected has none.

#include <expected>
#include <utility>

namespace nbt::detail {

template <class T, class E, class F>
auto map(std::expected<T, E> value, F f) -> std::expected<decltype(f(std::move(*value))), E> {
    if (!value) return std::unexpected(std::move(value.error()));
    return f(std::move(*value));
}

}  // namespace nbt::detail
