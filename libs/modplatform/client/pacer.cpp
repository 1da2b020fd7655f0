/*
 * Spaces requests by remembering when the last one was let through and sleeping for what is left
 * of the spacing, all under one mutex.
 */
#include "modplatform/client/pacer.hpp"

#include <thread>
#include <utility>

namespace modplatform {

Pause thread_pause() {
    return [](std::chrono::milliseconds time) { std::this_thread::sleep_for(time); };
}

// last_ starts one spacing in the past, so the first call finds 220 ms elapsed. It calls now_,
// which must therefore stay declared before it.
CurseforgePacer::CurseforgePacer(Clock now, Pause pause)
    : now_(std::move(now)), pause_(std::move(pause)), last_(now_() - kSpacing) {}

void CurseforgePacer::throttle() {
    std::lock_guard lock(mutex_);
    const auto now = now_();
    const auto elapsed = now > last_ ? now - last_ : std::chrono::steady_clock::duration::zero();
    if (elapsed < kSpacing) {
        // Held across the sleep, so the next caller measures from this request.
        pause_(std::chrono::ceil<std::chrono::milliseconds>(kSpacing - elapsed));
    }
    // Read again after the sleep; the earlier reading would count the wait itself towards the next
    // caller's spacing.
    last_ = now_();
}

}  // namespace modplatform
