#pragma once
// Hands one closure to the blocking pool and its outcome to a completion: the closure's value,
// or the text of the exception that escaped it.

#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "runtime/blocking_pool.hpp"

namespace runtime {

// The error text for an exception that is not a std::exception, which carries no message.
inline constexpr std::string_view kUnknownExceptionText = "unknown exception";

// The text of the exception being handled: its what(), or kUnknownExceptionText. Only valid
// inside a catch block.
std::string current_exception_text();

namespace detail {

struct DeduceResult {};

template <class R, class Work>
std::expected<R, std::string> capture(Work& work) {
    try {
        if constexpr (std::is_void_v<R>) {
            std::invoke(work);
            return {};
        } else {
            // in_place: R may itself be an expected, which must not be taken for a conversion.
            return std::expected<R, std::string>(std::in_place, std::invoke(work));
        }
    } catch (...) {
        return std::unexpected(current_exception_text());
    }
}

}  // namespace detail

// Runs `work` on the pool, then `done(std::expected<T, std::string>)` on the same thread, once.
// T defaults to what `work` returns. False when the pool refuses: neither is then called, and
// both are destroyed before this returns.
template <class T = detail::DeduceResult, class Work, class Done>
bool run_blocking(BlockingPool& pool, Work&& work, Done&& done) {
    using W = std::decay_t<Work>;
    using R =
        std::conditional_t<std::is_same_v<T, detail::DeduceResult>, std::invoke_result_t<W&>, T>;
    return pool.submit([work = W(std::forward<Work>(work)),
                        done = std::decay_t<Done>(std::forward<Done>(done))]() mutable {
        // Called outside capture's try: a throwing completion must not be completed twice.
        std::invoke(done, detail::capture<R>(work));
    });
}

}  // namespace runtime
