/*
 * Converts the system clock's time to whole milliseconds; values can repeat, or go back when the
 * clock is adjusted.
 */
#include "vexora-core/core/clock.hpp"

#include <chrono>

namespace vexora {

std::uint64_t unix_millis() {
    const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    // Cast without this test, -1 would become 18446744073709551615.
    return since < 0 ? 0 : static_cast<std::uint64_t>(since);
}

}  // namespace vexora
