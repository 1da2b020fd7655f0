#pragma once
// The peak memory of work done in the test's own process, as the kernel counts it: resident
// pages of every allocator, the C libraries' included.

#include <cstdint>
#include <functional>

namespace test_kit {

// How far the process's resident size rose above what it was when `work` began, at its
// highest during it, in bytes: the high-water mark is reset to the current size first
// (/proc/self/clear_refs) and read after. Memory the process already held and reuses is not
// counted, so a probe is best compared with a small case run the same way. Throws
// std::runtime_error when the kernel offers no such reset.
std::uint64_t resident_peak_of(const std::function<void()>& work);

// The same, for work that must not run away with the machine when it fails: once the rise
// passes `ceiling` (sampled every few milliseconds), the process says so on standard error and
// ends at once with status 1, since the work cannot be stopped from outside.
std::uint64_t resident_peak_of(const std::function<void()>& work, std::uint64_t ceiling);

}  // namespace test_kit
