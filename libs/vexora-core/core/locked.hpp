#pragma once
// A value behind its own lock. Shared state is held as std::shared_ptr<Locked<T>>: a copy of
// the pointer shares the object, and each access takes this one lock only.

#include <mutex>
#include <utility>

namespace vexora {

template <class T>
class Locked {
public:
    Locked() = default;
    explicit Locked(T value) : value_(std::move(value)) {}
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

    // Runs f with the value while holding the lock; answers what f answers.
    template <class F>
    decltype(auto) with(F&& f) {
        std::lock_guard lock(mutex_);
        return std::forward<F>(f)(value_);
    }
    template <class F>
    decltype(auto) with(F&& f) const {
        std::lock_guard lock(mutex_);
        return std::forward<F>(f)(value_);
    }

private:
    mutable std::mutex mutex_;
    T value_{};
};

}  // namespace vexora
