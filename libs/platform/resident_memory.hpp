#pragma once
// How much memory the running process holds, as the system counts it, for measurements.

#include <cstdint>

namespace platform {

// The most memory the running process has had resident at once so far, in bytes.
std::uint64_t peak_resident_bytes();

}  // namespace platform
